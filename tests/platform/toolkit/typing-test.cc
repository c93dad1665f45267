// The keyboard path of an edit field as a user drives it: raw keys, handlers that drop, pass or
// rewrite them, key filters, editing keys, validation after each change, the clipboard with its
// two flavours and the edit commands, input-method commits, and the beep log.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/toolkit/toolkit-test-support.h"

namespace vq::toolkit::testing {
namespace {

// What happened, in order: events seen by handlers, filter calls, validation calls.
std::vector<std::string>* journal = nullptr;

// Entries are dropped while no journal is set, so a callback that runs before SetUp or after
// TearDown writes nowhere.
void Note(const std::string& entry) {
  if (journal) journal->push_back(entry);
}

// The field is read at the moment of the call, so the entry shows the text after the change, not
// before it: typing "a" into an empty field gives "validate a".
void LoggingValidation(ControlRef field) {
  Note("validate " + FieldText(field));
}

// The character arrives through a pointer to a 16-bit integer, so the journal gets its decimal
// number: "filter 97" for 'a'. The entry is written before the verdict, which means a blocked 'b'
// still shows up as "filter 98".
ControlKeyFilterResult BlockB(ControlRef, SInt16*, SInt16* charCode, EventModifiers*) {
  Note("filter " + std::to_string(*charCode));
  return *charCode == 'b' ? kControlKeyFilterBlockKey : kControlKeyFilterPassKey;
}

// The class is tested before the kind, because kind numbers have a meaning only within their
// class. The strings returned here are what the tests compare the journal with, so changing one
// changes the expected lists as well.
std::string KindName(EventRef event) {
  const UInt32 eventClass = GetEventClass(event);
  const UInt32 kind = GetEventKind(event);
  if (eventClass == kEventClassKeyboard) return kind == kEventRawKeyDown ? "raw" : "repeat";
  if (eventClass == kEventClassCommand) return "command";
  if (eventClass == kEventClassTextInput) {
    switch (kind) {
      case kEventTextInputUnicodeForKeyEvent:
        return "key-text";
      case kEventTextInputUpdateActiveInputArea:
        return "update";
      case kEventTextInputShowHideBottomWindow:
        return "bottom";
      default:
        return "text-input";
    }
  }
  return "other";
}

// A handler that notes the event and answers as told; an optional action runs first.
struct Handler {
  // The default lets the event travel on, so a plain Handler only watches.
  OSStatus answer = eventNotHandledErr;
  void (*action)(EventRef event) = nullptr;
};

// The data pointer is the Handler given to Install. It is used at each event, so a test's Handler
// must live as long as keys are sent to the field.
OSStatus Handle(EventHandlerCallRef, EventRef event, void* data) {
  const auto* handler = static_cast<Handler*>(data);
  // Noted before the action runs, so the entry comes ahead of anything the action itself might
  // cause.
  Note(KindName(event));
  if (handler->action) handler->action(event);
  return handler->answer;
}

// Raw key-down is the one keyboard kind listed, so an observer installed through this table does
// not see repeats.
const EventTypeSpec kKeyboardTypes[] = {
    {kEventClassKeyboard, kEventRawKeyDown},
    {kEventClassCommand, kEventCommandProcess},
    {kEventClassTextInput, kEventTextInputUnicodeForKeyEvent},
    {kEventClassTextInput, kEventTextInputUpdateActiveInputArea},
    {kEventClassTextInput, kEventTextInputShowHideBottomWindow}};

// Installs a handler for one event type (all the keyboard path's types for class 0).
void Install(ControlRef field, Handler* handler, UInt32 eventClass = 0, UInt32 kind = 0) {
  // With class 0 this entry is built but not used; the table above is passed instead, with its own
  // length.
  const EventTypeSpec one{eventClass, kind};
  const bool all = eventClass == 0;
  // A failed ASSERT here leaves Install only, not the test that called it; the failure is still
  // recorded.
  ASSERT_EQ(InstallEventHandler(GetControlEventTarget(field), NewEventHandlerUPP(Handle),
                                all ? std::size(kKeyboardTypes) : 1, all ? kKeyboardTypes : &one,
                                handler, nullptr),
            noErr);
}

// T must have the size and layout of the requested type, since its size is passed as the buffer
// size. When the parameter can't be read, the test is marked as failed and a zeroed value is
// returned, so callers need no check of their own.
template <typename T>
T Parameter(EventRef event, EventParamName name, EventParamType type) {
  T value{};
  EXPECT_EQ(GetEventParameter(event, name, type, nullptr, sizeof value, nullptr, &value), noErr);
  return value;
}

// A parameter's bytes asked for in a type.
std::string ParameterBytes(EventRef event, EventParamName name, EventParamType type) {
  // The size is asked for first in the wanted type. Only if that is refused is it asked for in
  // whatever type is stored.
  ByteCount size = 0;
  if (GetEventParameter(event, name, type, nullptr, 0, &size, nullptr) != noErr &&
      GetEventParameter(event, name, typeWildCard, nullptr, 0, &size, nullptr) != noErr) {
    return "<none>";
  }
  // The size may be that of the stored form, and the same text in another encoding can be longer,
  // so 16 spare bytes are added. The second call reports the real length.
  std::string bytes(size + 16, '\0');
  if (GetEventParameter(event, name, type, nullptr, bytes.size(), &size, bytes.data()) != noErr) {
    return "<none>";
  }
  // Cuts off the spare bytes, which would otherwise make every comparison with an expected string
  // fail.
  bytes.resize(size);
  return bytes;
}

class TypingTest : public ::testing::Test {
 protected:
  // The clipboard and the beep log live outside the fixture, so what an earlier test left there is
  // cleared before each test. The journal is set first, so that anything the later steps trigger
  // is recorded too.
  void SetUp() override {
    journal = &journal_;
    ClearBeeps();
    ClearCurrentScrap();
    ControlEditTextValidationUPP validation = LoggingValidation;
    // All three fields report to the one journal. An entry holds the text but not the field, so a
    // test that uses several fields tells them apart by their contents.
    for (ControlRef field : {name_, password_, free_}) {
      ASSERT_EQ(SetControlData(field, 0, kControlEditTextValidationProcTag, sizeof validation,
                               &validation),
                noErr);
    }
    // Tests start with the caret in the free field; those that need another field move the focus
    // themselves.
    ASSERT_EQ(FocusField(free_), noErr);
  }
  // Runs before the members are destroyed, so the global pointer does not outlive the vector it
  // points to.
  void TearDown() override { journal = nullptr; }
  void Filter(ControlRef field, ControlKeyFilterUPP filter) {
    ASSERT_EQ(SetControlData(field, 0, kControlEditTextKeyFilterTag, sizeof filter, &filter),
              noErr);
  }
  WindowRef window() { return window_.get(); }

  // The order of these members matters. They are built from top to bottom, so the script is set
  // before the window loads and the window exists before its controls are looked up. They are
  // destroyed in reverse, so the window goes while the journal vector still exists.
  ScopedSystemScript script_{smRoman};
  std::vector<std::string> journal_;
  ScopedWindow window_ = LoadWindow("fields.nib", "Fields");
  ControlRef name_ = Control(window_.get(), 12);
  ControlRef password_ = Control(window_.get(), 13);
  ControlRef free_ = Control(window_.get(), 20);
};

TEST_F(TypingTest, EachKeyTakesTheWholePathInOrder) {
  Handler handler;
  Install(free_, &handler);
  Filter(free_, BlockB);
  // The 'a' passes the filter, goes in and is validated. The 'b' takes the same steps up to the
  // filter, which blocks it, so its part of the journal ends at "filter 98" with no validation.
  ASSERT_EQ(TypeText(window(), "ab"), noErr);
  EXPECT_EQ(FieldText(free_), "a");
  EXPECT_EQ(journal_, (std::vector<std::string>{"raw", "key-text", "filter 97", "validate a", "raw",
                                                "key-text", "filter 98"}));
}

// A handler answering anything but eventNotHandledErr takes the key: nothing later runs.
TEST_F(TypingTest, ConsumingHandlersDropTheKey) {
  for (UInt32 kind : {kEventRawKeyDown, kEventTextInputUnicodeForKeyEvent}) {
    // A fresh window for each kind keeps the handler of the first round out of the second. This
    // field is not one of those SetUp prepared, so it has no logging validation; the empty text is
    // what shows that nothing went in.
    ScopedWindow window = LoadWindow("fields.nib", "Fields");
    ControlRef field = Control(window.get(), 20);
    ASSERT_EQ(FocusField(field), noErr);
    // The filter is there to be missed: had a key come that far, the journal would hold a "filter"
    // entry.
    Filter(field, BlockB);
    Handler dropping{noErr};
    Install(field, &dropping, kind == kEventRawKeyDown ? kEventClassKeyboard : kEventClassTextInput,
            kind);
    // Removes the entries of the previous round, so each round is compared on its own.
    journal_.clear();
    ASSERT_EQ(TypeText(window.get(), "xy"), noErr);
    EXPECT_EQ(FieldText(field), "");
    const std::string name = kind == kEventRawKeyDown ? "raw" : "key-text";
    // Two keys, each stopped at the same event, give the same name twice. For the key-text round
    // the raw event passes unseen, since this handler is installed for one kind only.
    EXPECT_EQ(journal_, (std::vector<std::string>{name, name}));
  }
  // An error answer consumes the key as well.
  Handler refusing{-9530};
  Install(free_, &refusing, kEventClassKeyboard, kEventRawKeyDown);
  // The press itself still reports noErr: the handler's error stops the key but is not handed back
  // to the sender.
  ASSERT_EQ(PressKey(window(), 'q'), noErr);
  EXPECT_EQ(FieldText(free_), "");
}

TEST_F(TypingTest, RawKeyEventCarriesCharacterKeyCodeAndModifiers) {
  // Static because the lambda is turned into a plain function pointer and so can't capture
  // anything. It outlives the test, hence the clear that follows.
  static std::vector<std::vector<UInt32>> seen;
  seen.clear();
  Handler handler{eventNotHandledErr, [](EventRef event) {
                    if (GetEventKind(event) != kEventRawKeyDown) return;
                    // The character is read as one byte and widened only to fit in the row with
                    // the two 32-bit values.
                    seen.push_back({Parameter<UInt8>(event, kEventParamKeyMacCharCodes, typeChar),
                                    Parameter<UInt32>(event, kEventParamKeyCode, typeUInt32),
                                    Parameter<UInt32>(event, kEventParamKeyModifiers, typeUInt32)});
                  }};
  Install(free_, &handler, kEventClassKeyboard, kEventRawKeyDown);
  ASSERT_EQ(PressKey(window(), 'a', shiftKey), noErr);
  ASSERT_EQ(PressKey(window(), kBackspaceCharCode), noErr);
  ASSERT_EQ(PressKey(window(), kLeftArrowCharCode), noErr);
  ASSERT_EQ(TypeText(window(), "\xC3\xA9"), noErr);  // é: its Mac Roman byte
  // Shift shows in the modifiers only; the character stays the 'a' that was passed in. The é typed
  // as two UTF-8 bytes arrives as the single byte 0x8E. Its key code is 0, the same as for 'a', so
  // a handler can't tell the two apart by key code alone.
  EXPECT_EQ(seen, (std::vector<std::vector<UInt32>>{{'a', 0, shiftKey},
                                                    {kBackspaceCharCode, 51, 0},
                                                    {kLeftArrowCharCode, 123, 0},
                                                    {0x8E, 0, 0}}));
}

// A handler may rewrite the key's text; what it leaves is inserted.
TEST_F(TypingTest, HandlerRewritingTheKeyTextChangesWhatIsInserted) {
  // Must be in place before the key is typed, because 8-bit text is converted through the system
  // script, which the fixture set to Roman.
  ScopedSystemScript japanese(smJapanese);
  static std::string seen;
  Handler rewriting{
      eventNotHandledErr, [](EventRef event) {
        if (GetEventKind(event) != kEventTextInputUnicodeForKeyEvent) return;
        // The Unicode text reads as 8-bit text in the system script.
        seen = ParameterBytes(event, kEventParamTextInputSendText, typeChar);
        const char replacement[] = "\x93\xFA";  // 日 in Shift_JIS
        // The length is 2 although the array has 3 bytes, so the closing zero does not become part
        // of the text.
        ASSERT_EQ(SetEventParameter(event, kEventParamTextInputSendText, typeChar, 2, replacement),
                  noErr);
      }};
  Install(free_, &rewriting, kEventClassTextInput, kEventTextInputUnicodeForKeyEvent);
  // The whole trip of one key: あ goes in as UTF-8, the handler reads it as 82 A0 and writes 93 FA,
  // and the field ends up with 日 in UTF-8. The validation sees the replaced text, not the typed
  // one.
  ASSERT_EQ(TypeText(window(), "\xE3\x81\x82"), noErr);  // あ
  EXPECT_EQ(seen, "\x82\xA0");
  EXPECT_EQ(FieldText(free_), "\xE6\x97\xA5");
  EXPECT_EQ(journal_.back(), "validate \xE6\x97\xA5");
}

// An editing key on a text with a selection: the text and selection after it, and whether the
// validation procedure ran.
struct EditingCase {
  const char* text;
  // Offsets count UTF-16 units, not bytes or characters. In "a😀b" the emoji takes two units, so
  // the caret between it and the b is at 3.
  SInt16 start, end;
  UInt8 key;
  const char* after;
  SInt16 afterStart, afterEnd;
};

class EditingKeyTest : public TypingTest, public ::testing::WithParamInterface<EditingCase> {};

TEST_P(EditingKeyTest, KeyEditsOrMovesWithoutInserting) {
  const EditingCase& c = GetParam();
  // Setting the text from the program does not call the validation procedure. The check at the end
  // relies on this, as it expects at most the one entry that the key causes.
  ASSERT_EQ(SetFieldText(free_, c.text), noErr);
  Select(free_, c.start, c.end);
  ASSERT_EQ(PressKey(window(), c.key), noErr);
  EXPECT_EQ(FieldText(free_), c.after);
  EXPECT_EQ(SelectionOf(free_).selStart, c.afterStart);
  EXPECT_EQ(SelectionOf(free_).selEnd, c.afterEnd);
  // Validation is tied to a real change of the text. Backspace at the start, like any arrow key,
  // leaves the text equal and must leave the journal empty.
  const bool changed = std::string(c.text) != c.after;
  EXPECT_EQ(journal_, changed ? std::vector<std::string>{std::string("validate ") + c.after}
                              : std::vector<std::string>{});
}

// Backspace and forward delete remove the selection if there is one, otherwise one whole
// character: from 3 in "a😀b" Backspace goes back to 1. An arrow on a selection only collapses it,
// left to its start and right to its end. Up goes to the start of the text and down to its end.
// Return, Enter and Escape change nothing. The emoji strings are split before the b because it
// would otherwise be read as a further hex digit.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditingKeyTest,
    ::testing::Values(EditingCase{"abc", 3, 3, kBackspaceCharCode, "ab", 2, 2},
                      EditingCase{"abc", 0, 0, kBackspaceCharCode, "abc", 0, 0},
                      EditingCase{"abc", 0, 2, kBackspaceCharCode, "c", 0, 0},
                      EditingCase{"a\xF0\x9F\x98\x80"
                                  "b",
                                  3, 3, kBackspaceCharCode, "ab", 1, 1},
                      EditingCase{"abc", 1, 1, kDeleteCharCode, "ac", 1, 1},
                      EditingCase{"abc", 3, 3, kDeleteCharCode, "abc", 3, 3},
                      EditingCase{"abc", 1, 3, kDeleteCharCode, "a", 1, 1},
                      EditingCase{"a\xF0\x9F\x98\x80"
                                  "b",
                                  1, 1, kDeleteCharCode, "ab", 1, 1},
                      EditingCase{"abc", 2, 2, kLeftArrowCharCode, "abc", 1, 1},
                      EditingCase{"abc", 0, 0, kLeftArrowCharCode, "abc", 0, 0},
                      EditingCase{"abc", 1, 3, kLeftArrowCharCode, "abc", 1, 1},
                      EditingCase{"abc", 1, 2, kRightArrowCharCode, "abc", 2, 2},
                      EditingCase{"abc", 3, 3, kRightArrowCharCode, "abc", 3, 3},
                      EditingCase{"a\xF0\x9F\x98\x80", 1, 1, kRightArrowCharCode,
                                  "a\xF0\x9F\x98\x80", 3, 3},
                      EditingCase{"abc", 2, 2, kUpArrowCharCode, "abc", 0, 0},
                      EditingCase{"abc", 1, 1, kDownArrowCharCode, "abc", 3, 3},
                      EditingCase{"abc", 1, 2, kReturnCharCode, "abc", 1, 2},
                      EditingCase{"abc", 1, 2, kEnterCharCode, "abc", 1, 2},
                      EditingCase{"abc", 1, 2, kEscapeCharCode, "abc", 1, 2}));

TEST_F(TypingTest, TypedCharacterReplacesTheSelection) {
  ASSERT_EQ(SetFieldText(free_, "abcd"), noErr);
  Select(free_, 1, 3);
  // The X replaces "bc" and leaves the caret at 2; the emoji then adds two units, which puts it at
  // 4. Each character is validated by itself, so there are two entries, and the emoji counts as
  // one key.
  ASSERT_EQ(TypeText(window(), "X\xF0\x9F\x98\x80"), noErr);
  EXPECT_EQ(FieldText(free_),
            "aX\xF0\x9F\x98\x80"
            "d");
  EXPECT_EQ(SelectionOf(free_).selStart, 4);
  EXPECT_EQ(journal_, (std::vector<std::string>{"validate aXd",
                                                "validate aX\xF0\x9F\x98\x80"
                                                "d"}));
  EXPECT_EQ(TypeText(window(), "\xFF"), paramErr);  // not UTF-8: nothing typed
  ASSERT_EQ(ClearKeyboardFocus(window()), noErr);
  EXPECT_EQ(TypeText(window(), "a"), errNoKeyboardFocus);
  EXPECT_EQ(PressKey(window(), 'a'), errNoKeyboardFocus);
  // A missing window is a parameter error, kept apart from the missing focus tested just above.
  EXPECT_EQ(PressKey(nullptr, 'a'), paramErr);
}

TEST_F(TypingTest, PasteInsertsTheClipboardTextByKeyOrCommand) {
  ASSERT_EQ(PutTextOnClipboard("\xE6\x97\xA5x"), noErr);  // 日x: "?x" in the Roman 8-bit flavour
  ScrapRef scrap = nullptr;
  ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
  char plain[8] = {};
  // Goes in as the room in the buffer and comes back as the number of bytes read. The flavour
  // carries no closing zero, so the string is built from this length.
  Size size = sizeof plain;
  ASSERT_EQ(GetScrapFlavorData(scrap, kScrapFlavorTypeText, &size, plain), noErr);
  EXPECT_EQ(std::string(plain, static_cast<size_t>(size)), "?x");
  ASSERT_EQ(GetScrapFlavorSize(scrap, kScrapFlavorTypeUnicode, &size), noErr);
  // Two UTF-16 units of two bytes each, with no terminator.
  EXPECT_EQ(size, 4);

  Filter(free_, BlockB);  // a key filter sees typed keys, neither command keys nor pasted text
  ASSERT_EQ(PressKey(window(), 'v', cmdKey), noErr);
  EXPECT_EQ(FieldText(free_), "\xE6\x97\xA5x");  // the Unicode flavour keeps what Roman lacks
  // Selects the 日, so the second paste replaces it: "日x" in front of the remaining x gives "日xx".
  Select(free_, 0, 1);
  ASSERT_EQ(SendPasteCommand(window()), noErr);
  EXPECT_EQ(FieldText(free_), "\xE6\x97\xA5xx");
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"validate \xE6\x97\xA5x", "validate \xE6\x97\xA5xx"}));
}

TEST_F(TypingTest, PasteOfPlainTextReadsItInTheSystemScript) {
  ScopedSystemScript japanese(smJapanese);
  ScrapRef scrap = nullptr;
  ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
  // The four bytes are two Shift_JIS characters. Only the plain flavour is put on the clipboard,
  // so reading it depends on the Japanese system script set above.
  ASSERT_EQ(PutScrapFlavor(scrap, kScrapFlavorTypeText, 0, 4, "\x93\xFA\x96\x7B"), noErr);
  EXPECT_EQ(ClipboardText(), "\xE6\x97\xA5\xE6\x9C\xAC");
  ASSERT_EQ(SendPasteCommand(window()), noErr);
  EXPECT_EQ(FieldText(free_), "\xE6\x97\xA5\xE6\x9C\xAC");
  // With both flavours, the Unicode one is pasted.
  const char16_t unicode[] = u"u";
  // Adds a second flavour beside the plain one; the length of 2 leaves out the closing zero. The
  // caret is still behind the last paste, so the "u" is appended.
  ASSERT_EQ(PutScrapFlavor(scrap, kScrapFlavorTypeUnicode, 0, 2, unicode), noErr);
  ASSERT_EQ(SendPasteCommand(window()), noErr);
  EXPECT_EQ(FieldText(free_), "\xE6\x97\xA5\xE6\x9C\xACu");
  // Nothing to paste: nothing changes, no validation.
  ASSERT_EQ(ClearCurrentScrap(), noErr);
  journal_.clear();
  // An empty clipboard is no error for the sender: the command reports noErr and does nothing.
  ASSERT_EQ(SendPasteCommand(window()), noErr);
  EXPECT_EQ(FieldText(free_), "\xE6\x97\xA5\xE6\x9C\xACu");
  EXPECT_TRUE(journal_.empty());
}

TEST_F(TypingTest, HandlersCanTakeThePasteKeyOrCommand) {
  ASSERT_EQ(PutTextOnClipboard("p"), noErr);
  Handler takingCommand{noErr};
  Install(free_, &takingCommand, kEventClassCommand, kEventCommandProcess);
  // Command-V is turned into a paste command event, so the one command handler sees both the key
  // and the command sent directly.
  ASSERT_EQ(PressKey(window(), 'v', cmdKey), noErr);
  ASSERT_EQ(SendPasteCommand(window()), noErr);
  EXPECT_EQ(FieldText(free_), "");
  EXPECT_EQ(journal_, (std::vector<std::string>{"command", "command"}));
  Handler takingKey{noErr};
  Install(free_, &takingKey, kEventClassKeyboard, kEventRawKeyDown);
  journal_.clear();
  // The raw key comes before the command made from it. Once the key is taken, the command handler,
  // though still installed, is not called.
  ASSERT_EQ(PressKey(window(), 'v', cmdKey), noErr);
  EXPECT_EQ(journal_, (std::vector<std::string>{"raw"}));
}

TEST_F(TypingTest, CopyCutAndSelectAll) {
  ASSERT_EQ(FocusField(name_), noErr);
  Select(name_, 0, 2);
  ASSERT_EQ(PressKey(window(), 'c', cmdKey), noErr);
  EXPECT_EQ(ClipboardText(), "An");
  EXPECT_EQ(FieldText(name_), "Ann");
  // Leaves the A, so the cut has to change the clipboard and the text together: "nn" goes out and
  // "A" stays.
  Select(name_, 1, 3);
  ASSERT_EQ(PressKey(window(), 'x', cmdKey), noErr);
  EXPECT_EQ(ClipboardText(), "nn");
  EXPECT_EQ(FieldText(name_), "A");
  ASSERT_EQ(PressKey(window(), 'a', cmdKey), noErr);
  EXPECT_EQ(SelectionOf(name_).selStart, 0);
  EXPECT_EQ(SelectionOf(name_).selEnd, 1);
  // A caret copies nothing.
  Select(name_, 1, 1);
  ASSERT_EQ(PressKey(window(), 'c', cmdKey), noErr);
  EXPECT_EQ(ClipboardText(), "nn");
  // Of all the commands here only the cut changed the text, so there is a single validation.
  // Copying and selecting all cause none.
  EXPECT_EQ(journal_, (std::vector<std::string>{"validate A"}));
}

TEST_F(TypingTest, PasswordIsNeverCopiedOrCut) {
  // A known text on the clipboard makes a refused copy visible, since it must still be there
  // afterwards.
  ASSERT_EQ(PutTextOnClipboard("before"), noErr);
  ASSERT_EQ(FocusField(password_), noErr);
  for (UInt8 key : {'c', 'x'}) {
    // Selected anew for each key, so a refusal can't be put down to an empty selection. The last
    // round also leaves everything selected, which is why the paste further down replaces the
    // whole password.
    ASSERT_EQ(SelectAllText(password_), noErr);
    ASSERT_EQ(PressKey(window(), key, cmdKey), noErr);
    EXPECT_EQ(ClipboardText(), "before");
    EXPECT_EQ(FieldText(password_),
              "s\xC3\xA9"
              "cret");
  }
  // Pasting into it works as anywhere.
  ASSERT_EQ(PressKey(window(), 'v', cmdKey), noErr);
  EXPECT_EQ(FieldText(password_), "before");
  EXPECT_EQ(journal_, (std::vector<std::string>{"validate before"}));
}

// What the update-active-input-area handler saw of a commit.
struct CommitSeen {
  std::vector<SInt32> fixLengths;  // one per update event
  // The starting values differ from the expected ones, here and in the flag below, so a handler
  // that did not run can't pass for one that did.
  ScriptLanguageRecord record{-1, -1};
  std::string asChar;
  std::string asUnicode;
  Boolean shown = 1;
};
// A Handler's action receives the event and nothing else, so the place to write to is reached
// through this global. It must be set before the first event comes.
CommitSeen* commitSeen = nullptr;

// The lengths pile up over the update events, while the script record and the two texts are
// overwritten each time. After a commit they describe the last update event.
void SeeCommit(EventRef event) {
  if (GetEventClass(event) != kEventClassTextInput) return;
  if (GetEventKind(event) == kEventTextInputShowHideBottomWindow) {
    commitSeen->shown = Parameter<Boolean>(event, kEventParamTextInputSendShowHide, typeBoolean);
    return;
  }
  if (GetEventKind(event) != kEventTextInputUpdateActiveInputArea) return;
  commitSeen->fixLengths.push_back(
      Parameter<SInt32>(event, kEventParamTextInputSendFixLen, typeLongInteger));
  commitSeen->record =
      Parameter<ScriptLanguageRecord>(event, kEventParamTextInputSendSLRec, typeIntlWritingCode);
  // One parameter read in two types. The 8-bit form follows the script sent with the event, so it
  // can be Shift_JIS while the system script is Roman.
  commitSeen->asChar = ParameterBytes(event, kEventParamTextInputSendText, typeChar);
  commitSeen->asUnicode = ParameterBytes(event, kEventParamTextInputSendText, typeUnicodeText);
}

TEST_F(TypingTest, CommitCarriesItsTextInTheScriptAndEndsTheRun) {
  CommitSeen seen;
  commitSeen = &seen;
  Handler handler{eventNotHandledErr, SeeCommit};
  Install(free_, &handler);
  ASSERT_EQ(TypeText(window(), "a"), noErr);
  journal_.clear();
  // The system script stays Roman: the commit's own script decides its 8-bit form.
  ASSERT_EQ(CommitInlineInput(window(), "\xE6\x97\xA5\xE6\x9C\xAC", smJapanese, langJapanese),
            noErr);
  EXPECT_EQ(FieldText(free_), "a\xE6\x97\xA5\xE6\x9C\xAC");
  // First the composed text with nothing fixed, then the commit of two UTF-16 units.
  EXPECT_EQ(seen.fixLengths, (std::vector<SInt32>{0, 4}));
  EXPECT_EQ(seen.record.fScript, smJapanese);
  EXPECT_EQ(seen.record.fLanguage, langJapanese);
  EXPECT_EQ(seen.asChar, "\x93\xFA\x96\x7B");
  // The expected bytes come from a UTF-16 literal in memory, so they have the byte order of the
  // machine, whichever that is.
  EXPECT_EQ(seen.asUnicode, std::string(reinterpret_cast<const char*>(u"\u65E5\u672C"), 4));
  EXPECT_EQ(seen.shown, 0);
  EXPECT_EQ(journal_, (std::vector<std::string>{"update", "update",
                                                "validate a\xE6\x97\xA5\xE6\x9C\xAC", "bottom"}));
  commitSeen = nullptr;
}

// A handler that shortens the committed text (and its fix length): only what is left goes in.
struct ShorteningCase {
  const char* name;
  void (*rewrite)(EventRef event);
  const char* inserted;
};

class CommitRewriteTest : public TypingTest,
                          public ::testing::WithParamInterface<ShorteningCase> {};

// Global for the same reason as commitSeen: the action has no data pointer through which the test
// parameter could reach it.
void (*currentRewrite)(EventRef event) = nullptr;

// Rewrites the commit only; the composing event before it shows the text as it comes.
void RewriteCommit(EventRef event) {
  // A composing event has a fixed length of 0, so anything above that is the commit.
  if (Parameter<SInt32>(event, kEventParamTextInputSendFixLen, typeLongInteger) > 0) {
    currentRewrite(event);
  }
}

TEST_P(CommitRewriteTest, OnlyTheRewrittenFixedTextIsInserted) {
  currentRewrite = GetParam().rewrite;
  Handler handler{eventNotHandledErr, RewriteCommit};
  Install(free_, &handler, kEventClassTextInput, kEventTextInputUpdateActiveInputArea);
  // Three characters, six bytes of UTF-16. Each case cuts this down in its own way. The journal
  // has no "bottom" entry because the handler is installed for the update events alone.
  ASSERT_EQ(
      CommitInlineInput(window(), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", smJapanese, langJapanese),
      noErr);
  EXPECT_EQ(FieldText(free_), GetParam().inserted);
  EXPECT_EQ(journal_, (std::vector<std::string>{"update", "update",
                                                std::string("validate ") + GetParam().inserted}));
}

// Which update events a handler consumes, and the field afterwards.
struct ConsumedCase {
  const char* name;
  bool consumeComposing;
  const char* after;  // text|selection
};

// Set by each test before it commits anything, so no value carries over from the case before.
bool consumeComposing = false;

OSStatus ConsumeCommit(EventHandlerCallRef, EventRef event, void*) {
  const bool composing =
      Parameter<SInt32>(event, kEventParamTextInputSendFixLen, typeLongInteger) == 0;
  Note(composing ? "composing" : "commit");
  // The commit is consumed in both cases; the composing event is passed on only when the case says
  // so. Both arms are given the type OSStatus because the constants differ in type.
  return composing && !consumeComposing ? OSStatus{eventNotHandledErr} : OSStatus{noErr};
}

class ConsumedCommitTest : public TypingTest, public ::testing::WithParamInterface<ConsumedCase> {};

// A consumed commit inserts nothing and validates nothing. The input area the toolkit showed
// goes with it; when the handler took the composing text too, the toolkit showed none, and
// the user's selection stays as it was.
TEST_P(ConsumedCommitTest, NothingIsInsertedAndOnlyTheShownAreaGoes) {
  consumeComposing = GetParam().consumeComposing;
  ASSERT_EQ(SetFieldText(free_, "abc"), noErr);
  Select(free_, 1, 2);
  const EventTypeSpec update{kEventClassTextInput, kEventTextInputUpdateActiveInputArea};
  ASSERT_EQ(InstallEventHandler(GetControlEventTarget(free_), NewEventHandlerUPP(ConsumeCommit), 1,
                                &update, nullptr, nullptr),
            noErr);
  ASSERT_EQ(CommitInlineInput(window(), "\xE6\x97\xA5", smJapanese, langJapanese), noErr);
  const ControlEditTextSelectionRec selection = SelectionOf(free_);
  EXPECT_EQ(FieldText(free_) + "|" + std::to_string(selection.selStart) + ".." +
                std::to_string(selection.selEnd),
            GetParam().after);
  // No "validate" entry is expected in either case, even where the text went from "abc" to "ac".
  EXPECT_EQ(journal_, (std::vector<std::string>{"composing", "commit"}));
}

// The field holds "abc" with the b selected. If the composing event passes, 日 is shown in place of
// the b; the consumed commit then takes 日 away and leaves "ac" with the caret at 1. If both events
// are consumed, nothing was ever shown and the b stays selected.
INSTANTIATE_TEST_SUITE_P(Consumed, ConsumedCommitTest,
                         ::testing::Values(ConsumedCase{"CommitOnly", false, "ac|1..1"},
                                           ConsumedCase{"ComposingAndCommit", true, "abc|1..2"}),
                         [](const ::testing::TestParamInfo<ConsumedCase>& param) {
                           return std::string(param.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(
    Rewrites, CommitRewriteTest,
    ::testing::Values(ShorteningCase{"FixLengthOnly",
                                     [](EventRef event) {
                                       // The text keeps its three characters; 4 bytes cover the
                                       // first two, so the third is not inserted.
                                       const SInt32 fix = 4;
                                       SetEventParameter(event, kEventParamTextInputSendFixLen,
                                                         typeLongInteger, sizeof fix, &fix);
                                     },
                                     "\xE6\x97\xA5\xE6\x9C\xAC"},
                      ShorteningCase{"ShiftJisTextAndFixLength",
                                     [](EventRef event) {
                                       // Given as 8-bit text, which is read in the commit's
                                       // Japanese script although the system script is Roman.
                                       SetEventParameter(event, kEventParamTextInputSendText,
                                                         typeChar, 2, "\x96\x7B");
                                       // The length has to shrink with the text, as the old one
                                       // covered three characters and only one is left.
                                       const SInt32 fix = 2;
                                       SetEventParameter(event, kEventParamTextInputSendFixLen,
                                                         typeLongInteger, sizeof fix, &fix);
                                     },
                                     "\xE6\x9C\xAC"},
                      ShorteningCase{"UnicodeTextAndFixLength",
                                     [](EventRef event) {
                                       const char16_t text[] = u"\u8A9E";
                                       SetEventParameter(event, kEventParamTextInputSendText,
                                                         typeUnicodeText, 2, text);
                                       const SInt32 fix = 2;
                                       SetEventParameter(event, kEventParamTextInputSendFixLen,
                                                         typeLongInteger, sizeof fix, &fix);
                                     },
                                     "\xE8\xAA\x9E"}),
    [](const ::testing::TestParamInfo<ShorteningCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(TypingTest, CommitsTheFieldOrScriptCannotTakeAreRefused) {
  const ControlKeyScriptBehavior roman = kControlKeyScriptBehaviorRequiresRoman;
  ASSERT_EQ(SetControlData(free_, 0, kControlEditTextKeyScriptBehaviorTag, sizeof roman, &roman),
            noErr);
  Handler handler;
  Install(free_, &handler);
  // Refused before any event is sent: the journal checked below starts with the updates of the
  // next commit. A Roman-only field still takes é, as that commit shows.
  EXPECT_EQ(CommitInlineInput(window(), "\xE6\x97\xA5", smJapanese, langJapanese),
            errTextNotInScript);
  EXPECT_EQ(CommitInlineInput(window(), "caf\xC3\xA9", smRoman, langEnglish), noErr);
  EXPECT_EQ(FieldText(free_), "caf\xC3\xA9");
  // This field has no script restriction, so here the refusal comes from the text not fitting the
  // script named in the commit.
  ASSERT_EQ(FocusField(name_), noErr);
  EXPECT_EQ(CommitInlineInput(window(), "\xC3\xA9", smJapanese, langJapanese),
            errTextNotInScript);  // Shift_JIS has no é
  EXPECT_EQ(CommitInlineInput(window(), "x", 5, langEnglish), paramErr);
  EXPECT_EQ(CommitInlineInput(window(), "x", smUnicodeScript, langEnglish), paramErr);
  // The handler watches only the free field, so the unchanged text and the missing validation
  // entry are what show that this one was left alone.
  EXPECT_EQ(FieldText(name_), "Ann");
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"update", "update", "validate caf\xC3\xA9", "bottom"}));
  ASSERT_EQ(ClearKeyboardFocus(window()), noErr);
  EXPECT_EQ(CommitInlineInput(window(), "x", smRoman, langEnglish), errNoKeyboardFocus);
}

// Beeps from inside the filter, so the log must also catch calls made while a key is being
// handled.
ControlKeyFilterResult BeepingFilter(ControlRef, SInt16*, SInt16* charCode, EventModifiers*) {
  if (*charCode == '-') {
    SysBeep(10);
    return kControlKeyFilterBlockKey;
  }
  return kControlKeyFilterPassKey;
}

TEST_F(TypingTest, BeepsAreLoggedInOrder) {
  EXPECT_TRUE(Beeps().empty());
  Filter(free_, BeepingFilter);
  ASSERT_EQ(TypeText(window(), "a-b-"), noErr);
  SysBeep(3);
  EXPECT_EQ(FieldText(free_), "ab");
  // Each of the two dashes is blocked with a beep of 10, and the direct call adds the 3 at the
  // end. The log holds the values passed in, in the order of the calls.
  EXPECT_EQ(Beeps(), (std::vector<SInt16>{10, 10, 3}));
  ClearBeeps();
  EXPECT_TRUE(Beeps().empty());
}

}  // namespace
}  // namespace vq::toolkit::testing
