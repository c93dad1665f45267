// Paste, copy, cut and select all on an edit field, each after its process-command event.
#include "platform/toolkit/edit-commands-internal.h"

#include "platform/toolkit/edit-text-internal.h"
#include "platform/toolkit/event-internal.h"
#include "platform/toolkit/scrap-internal.h"

void VQProcessEditCommand(VQControl* field, UInt32 command) {
  if (!VQIsLive(field) || !field->edit) return;
  VQEvent event;
  event.eventClass = kEventClassCommand;
  event.eventKind = kEventCommandProcess;
  HICommand hiCommand{};
  hiCommand.commandID = command;
  VQSetEventParameter(&event, kEventParamDirectObject, typeHICommand, hiCommand);
  if (VQSendEventToTarget(&field->target, &event) != eventNotHandledErr) return;
  // Delivery checks the target before each handler, not after the last one. That handler may
  // dispose of the field and still pass the event on, so the field is checked again before its
  // text is touched.
  if (!VQIsLive(field)) return;

  VQEditText& edit = *field->edit;
  const bool selected = edit.selStart < edit.selEnd;
  switch (command) {
    case kHICommandPaste: {
      std::optional<std::u16string> text = VQTextOnScrap();
      if (!text) return;
      // Pasting an empty text with nothing selected alters nothing, so the validation procedure is
      // not called for it; an empty text over a selection deletes it and counts as a change.
      const bool changed = !text->empty() || selected;
      const bool stored = VQEditReplaceSelection(&edit, *text);
      VQWipe(&*text);
      if (stored && changed) VQEditTextChanged(field);
      return;
    }
    case kHICommandCopy:
    case kHICommandCut:
      // A password is never put where other programs can read it.
      if (field->password || !selected) return;
      // The selection must be read before the cut below, which replaces it by nothing and leaves
      // only a caret.
      VQPutTextOnScrap(VQEditSelectedText(edit));
      if (command == kHICommandCut && VQEditReplaceSelection(&edit, u"")) {
        VQEditTextChanged(field);
      }
      return;
    case kHICommandSelectAll:
      VQEditSetSelection(&edit, 0, static_cast<SInt32>(edit.text.size()));
      return;
    default:
      return;
  }
}
