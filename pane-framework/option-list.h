// Choice lists of PPD options: one keyword-info array (main keyword, option keyword, display
// name) per listed choice, built from the compiled PPD and searched by keyword pair.
#pragma once

#include "platform/cf/cf-array.h"
#include "platform/cf/cf-base.h"
#include "platform/ppd/compiled-ppd.h"

// Element positions of a keyword-info array.
enum : CFIndex { kVQInfoMainKeyword = 0, kVQInfoOptionKeyword = 1, kVQInfoDisplayName = 2 };

// Appends the choices of the option named keyword to list (created empty by the caller).
// Out: count, and optionIndexes[k] = option index of the choice at list position k (room for
// kVQMaxChoices). 0, or the first failure of building a keyword-info array. A missing list, an
// absent keyword or an option without choices give 0 with count 0.
OSStatus Common_GetUIListFromPPD(PPDContextViel ppd, ConstStr255Param keyword,
                                 CFMutableArrayRef list, SInt16* count, UInt16* optionIndexes);

// A new keyword-info array for the choice optionIndex of mainIndex, with displayName
// (length-prefixed UTF-8) as element 2. 0, or -50 when a keyword cannot be read.
OSStatus Common_PPDIndexToKeywordInfoArray(PPDContextViel ppd, SInt16 mainIndex, SInt16 optionIndex,
                                           ConstStr255Param displayName, CFArrayRef* outArray);

// The first list position whose main and option keywords equal the given ones exactly, or -1.
CFIndex Common_FindPPDKeyPairsMatch(CFArrayRef list, CFStringRef mainKeyword,
                                    CFStringRef optionKeyword);

// Removes a leading "-" and one space after it from a length-prefixed name, in place.
void VQStripLeadingDash(StringPtr name);
