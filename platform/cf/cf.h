// All public headers of the core-object layer in one include.
#pragma once

#include "platform/cf/cf-array.h"
#include "platform/cf/cf-base.h"
#include "platform/cf/cf-boolean.h"
#include "platform/cf/cf-bundle.h"
#include "platform/cf/cf-data.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-number.h"
#include "platform/cf/cf-plugin-com.h"
#include "platform/cf/cf-plugin.h"
#include "platform/cf/cf-property-list.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/cf-url.h"
#include "platform/cf/cf-uuid.h"
#include "platform/cf/scoped-cf.h"
#include "platform/cf/system-script.h"
