// Every public header of the pane framework in one include, for pane sources.
#pragma once

#include "pane-framework/constraints.h"
#include "pane-framework/context.h"
#include "pane-framework/events.h"
#include "pane-framework/key-table.h"
#include "pane-framework/layout.h"
#include "pane-framework/message-box.h"
#include "pane-framework/model-check.h"
#include "pane-framework/option-list.h"
#include "pane-framework/pane-constants.h"
#include "pane-framework/pane-hooks.h"
#include "pane-framework/paper.h"
#include "pane-framework/plugin-interface.h"
#include "pane-framework/statuses.h"
#include "pane-framework/summary.h"
#include "pane-framework/ticket-settings.h"
#include "pane-framework/update.h"
