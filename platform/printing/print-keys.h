// The keys under which sessions and tickets hold the dialog's standard data.
#pragma once

#include "platform/cf/cf-string.h"

// Session items: number items carrying ticket handles.
#define kVQPrinterInfoTicketKey CFSTR("PMPrinterInfoTicket")
#define kVQPrintSettingsTicketKey CFSTR("PMPrintSettingsTicket")
#define kVQPageFormatTicketKey CFSTR("PMPageFormatTicket")

// Printer-info ticket: the path of the printer's PPD file (a string, UTF-8 path). The
// printer's installed options are the ticket's PPD dictionary: installable option keyword
// -> installed choice keyword ("Option1" -> "True").
#define kVQPrinterInfoPPDPathKey CFSTR("orvane.platform.PrinterInfo.PPDPath")

// Print-settings ticket: standard settings of the dialog.
#define kVQCopyCollateKey CFSTR("com.apple.print.PrintSettings.PMCopyCollate")
#define kVQDuplexingKey CFSTR("com.apple.print.PrintSettings.PMDuplexing")
#define kVQPrimaryPaperFeedKey CFSTR("com.apple.print.PrintSettings.PMPrimaryPaperFeed")
#define kVQPageToPaperMappingTypeKey CFSTR("com.apple.print.PageToPaperMappingType")
#define kVQPageToPaperMappingMediaNameKey CFSTR("com.apple.print.PageToPaperMappingMediaName")

// Page-format ticket: the paper-information sub-ticket and its paper names.
#define kVQPaperInfoTicketKey CFSTR("com.apple.print.PaperInfoTicket")
#define kVQPaperInfoPPDPaperNameKey CFSTR("com.apple.print.PaperInfo.ppd.PMPaperName")
#define kVQPaperInfoPaperNameKey CFSTR("com.apple.print.PaperInfo.PMPaperName")

// Values of kVQDuplexingKey.
enum : SInt32 {
  kVQDuplexNone = 1,
  kVQDuplexNoTumble = 2,  // long edge
  kVQDuplexTumble = 3,    // short edge
  kVQSimplexTumble = 4
};
