// Building a print session the way a print dialog does: its three tickets from the printer's
// PPD and installed options, and the standard settings the dialog's own panes keep.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/printing/print-keys.h"
#include "platform/printing/print-session.h"
#include "platform/vq-api.h"

extern "C" {

// A new session with a printer-info ticket naming ppdPath (UTF-8) whose PPD dictionary is a
// copy of installedOptions (may be NULL), and empty print-settings and page-format tickets.
VQ_API OSStatus VQSessionCreateForPrinter(const char* ppdPath, CFDictionaryRef installedOptions,
                                          PMPrintSession* session);
// Collation on or off (print-settings ticket).
VQ_API OSStatus VQSessionSetCollate(PMPrintSession session, Boolean collate);
// Two-sided printing: one of kVQDuplexNone ... kVQSimplexTumble (print-settings ticket).
VQ_API OSStatus VQSessionSetDuplex(PMPrintSession session, SInt32 duplexing);
// Paper source as the pair (main keyword, option keyword), e.g. ("InputSlot", "Tray2") or
// ("ManualFeed", "True"); stored as a two-element array (print-settings ticket).
VQ_API OSStatus VQSessionSetPaperSource(PMPrintSession session, CFStringRef mainKeyword,
                                        CFStringRef optionKeyword);
// The paper chosen in page setup: its PPD name and display name (either may be NULL), kept
// in the page-format ticket's paper-information sub-ticket.
VQ_API OSStatus VQSessionSetPaperName(PMPrintSession session, CFStringRef ppdPaperName,
                                      CFStringRef paperName);
// Scaling the page to another paper: mapping type (2 = onto the named paper) and that
// paper's name (may be NULL), in the print-settings ticket.
VQ_API OSStatus VQSessionSetPageToPaperMapping(PMPrintSession session, SInt32 mappingType,
                                               CFStringRef mediaName);

}  // extern "C"
