// The data items of edit fields, behind SetControlData and GetControlData. Internal to the
// toolkit.
#pragma once

#include "platform/toolkit/toolkit-internal.h"

// True for the tags an edit field answers.
bool VQIsEditTextTag(ResType tag);
// Stores an item of an edit field (control->edit is set). Statuses as SetControlData.
OSStatus VQSetEditTextData(VQControl* control, ResType tag, Size size, const void* data);
// Fetches an item, or only its size when outBuffer is NULL. The byte texts copy as much as
// bufferSize holds and report their whole size; the other items need their exact size.
OSStatus VQGetEditTextData(VQControl* control, ResType tag, Size bufferSize, void* outBuffer,
                           Size* outActualSize);
