// The compiled-PPD library: a printer's PPD seen as numbered mains (option and attribute
// keywords) and options (choices), opened from the printer-info ticket of a print session.
#pragma once

#include <cstddef>

#include "platform/cf/cf-base.h"
#include "platform/printing/print-ticket.h"
#include "platform/vq-api.h"

// Keywords and texts come out as length-prefixed strings: every StringPtr output below must
// hold 256 bytes (a Str255).

// An open compiled PPD. Indexes handed out through a context stay valid until it is closed.
typedef struct VQPPDContext* PPDContextViel;

// Receives a description of the opened file: the PPD's file name as a length-prefixed
// string (at most 69 bytes). Passed back unchanged when the context is closed.
struct PPDFileSpec {
  UInt8 bytes[70];
};

// One choice of a main, filled by ppdGetIndUIOption.
struct PPDUIOption {
  SInt16 mainIndex;       // bytes 0-1: the main the choice belongs to
  SInt16 choiceNumber;    // bytes 2-3: its position among the main's choices, from 0
  SInt16 optionIndex;     // bytes 4-5: option index, unique across the PPD
  SInt16 isDefault;       // bytes 6-7: 1 for the main's default choice
  UInt8 fixedConstraint;  // byte 8: 1 = unavailable with the printer's installed options
  UInt8 reserved[3];      // bytes 9-11: zero
};

// The description of one main, filled by ppdGetUIHeader.
struct PPDUIHeader {
  SInt16 mainIndex;           // bytes 0-1
  SInt16 uiType;              // bytes 2-3: 0 Boolean, 1 PickOne, 2 PickMany, -1 not a UI option
  SInt16 optionCount;         // bytes 4-5: number of choices
  SInt16 firstOptionIndex;    // bytes 6-7: option index of choice 0, or 0
  Float32 orderDependency;    // bytes 8-11: the option's OrderDependency value
  SInt16 defaultOptionIndex;  // bytes 12-13: option index of the PPD default choice, or 0
  UInt8 installable;          // byte 14: 1 when the main is one of the installable options
  UInt8 reserved;             // byte 15: zero
};

// One UI constraint: choice option1 of main1 excludes choice option2 of main2. An option
// index 0 stands for a constraint written without a choice.
struct UIConstraintEntry {
  UInt16 main1;
  UInt16 option1;
  UInt16 main2;
  UInt16 option2;
};

// The PPD's UI constraints in file order: a count followed by that many entries (storage
// always holds room for at least one entry).
struct UIConstraintList {
  SInt16 count;
  UIConstraintEntry entries[1];
};
typedef UIConstraintList** UIConstraintListHandle;

static_assert(offsetof(PPDUIOption, optionIndex) == 4);
static_assert(offsetof(PPDUIOption, fixedConstraint) == 8);
static_assert(offsetof(PPDUIHeader, defaultOptionIndex) == 12);
static_assert(offsetof(UIConstraintList, entries) == 2);

// Statuses of the open.
enum : OSStatus {
  kPPDParamErr = -50,         // missing argument
  kPPDNoPPDPathErr = -30870,  // the printer-info ticket names no PPD file
  kPPDFileErr = -30871,       // the PPD file cannot be read or parsed
  kPPDMemoryErr = -108        // out of memory
};

extern "C" {

// Opens the PPD named by the printer-info ticket (from the parse cache when the file is
// unchanged) and applies the ticket's installed options. Returns 0 and a context, or a status
// with *context set to NULL. file_spec (may be NULL) receives the file's name.
VQ_API OSStatus ppdOpenCompiledPPDFromTicket(PMTicketRef printerInfo, PPDContextViel* context,
                                             PPDFileSpec* file_spec);
// Releases the context and everything handed out through it. Always returns 0.
VQ_API OSStatus ppdCloseCompiledPPDFromTicket(PPDContextViel context, PPDFileSpec* file_spec);
// Recomputes the fixed-constraint flags from the installed options that the printer-info
// ticket holds now. Returns 0, or a nonzero status when the arguments are missing.
VQ_API OSStatus setInstallableOptions(PPDContextViel context, PMTicketRef printerInfo);

// The main index (from 1) of the keyword (length-prefixed, no asterisk); 0 when absent.
VQ_API SInt16 ppdGetMainIndex(PPDContextViel context, ConstStr255Param keyword);
// The number of mains (main indexes run from 1 to it); 0 without a context.
VQ_API SInt16 VQppdCountMains(PPDContextViel context);
// The number of choices of a main; 0 for attribute keywords and unknown mains.
VQ_API SInt16 ppdCountUIOptions(PPDContextViel context, SInt16 mainIndex);
// Fills *option with choice number choiceNumber (from 0) of the main; false when absent.
VQ_API Boolean ppdGetIndUIOption(PPDContextViel context, SInt16 mainIndex, SInt16 choiceNumber,
                                 PPDUIOption* option);
// Fills *header with the main's description; false when the main is absent.
VQ_API Boolean ppdGetUIHeader(PPDContextViel context, SInt16 mainIndex, PPDUIHeader* header);
// Writes the main's keyword (ASCII) to text as a length-prefixed string; false when absent.
VQ_API Boolean ppdGetMainString(PPDContextViel context, SInt16 mainIndex, StringPtr text);
// Writes the main's display text (UTF-8, cut at a character boundary to 255 bytes) as a
// length-prefixed string; false when the main is absent.
VQ_API Boolean VQppdGetMainText(PPDContextViel context, SInt16 mainIndex, StringPtr text);
// Writes the choice keyword (ASCII) of an option index; false when absent or not ASCII.
VQ_API Boolean ppdGetOptionString(PPDContextViel context, SInt16 optionIndex, StringPtr text);
// Writes the display text (UTF-8, cut at a character boundary to 255 bytes) of a choice of
// the main; false when the option index is not a choice of that main.
VQ_API Boolean ppdGetOptionAlias(PPDContextViel context, SInt16 mainIndex, SInt16 optionIndex,
                                 StringPtr text);
// Writes an invocation value as a length-prefixed string into text (textSize bytes): with
// option index 0 the value of the main's keyword (the first entry of an attribute such as
// "ModelName"), otherwise the code of that choice of the main. Returns 0, or kPPDParamErr
// when there is no such value or it does not fit.
VQ_API OSStatus ppdGetInvocationString(PPDContextViel context, SInt16 mainIndex, SInt16 optionIndex,
                                       StringPtr text, CFIndex textSize);
// The installable option (main index) and the choice it is installed at (option index) that
// rule out the fixed-constrained choice with that option index; false when the choice is not
// fixed-constrained.
VQ_API Boolean VQppdGetFixedConstraintCause(PPDContextViel context, SInt16 optionIndex,
                                            SInt16* mainIndex, SInt16* installedOptionIndex);
// The context's UI-constraint list, owned by the context; NULL without a context.
VQ_API UIConstraintListHandle getUIConstraintListH(PPDContextViel context);

}  // extern "C"
