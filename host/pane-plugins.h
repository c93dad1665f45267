// Loading the pane plug-ins as the print dialog does: register the bundles of a folder, make
// an instance through each factory of the pane plug-in type and ask it for the pane interface.
#pragma once

#include <string>
#include <vector>

#include "pane-framework/plugin-interface.h"
#include "platform/cf/cf-base.h"

namespace vq::host {

// One loaded pane: the instance its factory made and the pane interface it handed out. Both
// references are released by ReleasePanePlugin.
struct PanePlugin {
  std::string bundleName;    // the bundle's folder name without ".plugin"
  void* instance = nullptr;  // IUnknown instance record
  PMPlugInHeaderInterface* pane = nullptr;
};

// Registers every NAME.plugin bundle in dir and loads each pane it offers. Bundles that offer
// no pane are skipped; a bundle whose factory or interface fails is reported in warnings.
// False with a message when dir holds no pane at all.
bool LoadPanePlugins(const std::string& dir, std::vector<PanePlugin>* panes,
                     std::vector<std::string>* warnings, std::string* error);

// Releases the pane interface and then the instance.
void ReleasePanePlugin(PanePlugin* plugin);

}  // namespace vq::host
