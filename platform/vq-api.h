// The export mark of libvqplatform: the library is built with hidden visibility, and only the
// declarations marked VQ_API (the calls the panes and the host make) are in its dynamic symbol
// table. A static copy of the library (vqplatform_static, for tests of its internals) ignores it.
#pragma once

#define VQ_API __attribute__((visibility("default")))
