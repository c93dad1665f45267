// The process-wide sets of live windows, controls, menus and event targets.
#include "platform/toolkit/toolkit-internal.h"

VQToolkitRegistry& VQRegistry() {
  // Never destroyed: objects still alive at exit leave their sets after static destruction.
  static VQToolkitRegistry* registry = new VQToolkitRegistry;
  return *registry;
}

VQLiveSet<VQWindow>& VQLiveSetOf(const VQWindow*) {
  return VQRegistry().windows;
}
VQLiveSet<VQControl>& VQLiveSetOf(const VQControl*) {
  return VQRegistry().controls;
}
VQLiveSet<VQMenu>& VQLiveSetOf(const VQMenu*) {
  return VQRegistry().menus;
}
VQLiveSet<VQEventTarget>& VQLiveSetOf(const VQEventTarget*) {
  return VQRegistry().targets;
}
