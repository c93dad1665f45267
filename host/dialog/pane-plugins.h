// Loading the pane plug-ins as the print dialog does: register the bundles of a folder, make
// an instance through each factory of the pane plug-in type and ask it for the pane interface.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pane-framework/plugin-interface.h"
#include "platform/cf/cf-base.h"

namespace vq::host {

// One loaded pane, the one owner of the instance its factory made and of the pane interface
// it handed out: both references are released, the interface first, when the owner goes or is
// reset. Move-only.
class PanePlugin {
 public:
  PanePlugin() = default;
  // Takes over one reference to each of instance (an IUnknown instance record) and pane.
  PanePlugin(std::string bundleName, void* instance, PMPlugInHeaderInterface* pane)
      : bundleName_(std::move(bundleName)), instance_(instance), pane_(pane) {}
  PanePlugin(PanePlugin&& other) noexcept;
  PanePlugin& operator=(PanePlugin&& other) noexcept;
  PanePlugin(const PanePlugin&) = delete;
  PanePlugin& operator=(const PanePlugin&) = delete;
  ~PanePlugin() { reset(); }

  // The bundle's folder name without ".plugin".
  const std::string& bundleName() const { return bundleName_; }
  // The pane interface, null once released.
  PMPlugInHeaderInterface* pane() const { return pane_; }
  // Releases the pane interface and then the instance.
  void reset();

 private:
  std::string bundleName_;
  void* instance_ = nullptr;
  PMPlugInHeaderInterface* pane_ = nullptr;
};

// Registers every NAME.plugin bundle in dir and loads each pane it offers. Bundles that offer
// no pane are skipped; a bundle whose factory or interface fails is reported in warnings.
// False with a message when dir holds no pane at all.
bool LoadPanePlugins(const std::string& dir, std::vector<PanePlugin>* panes,
                     std::vector<std::string>* warnings, std::string* error);

}  // namespace vq::host
