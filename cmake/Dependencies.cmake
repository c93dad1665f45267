# System libraries the project builds on, as imported targets.
# Debian's libcups ships no pkg-config file; CMake's own module finds it. The target keeps the
# name PkgConfig::CUPS that the rest of the build links.
find_package(Cups REQUIRED)
if(NOT TARGET PkgConfig::CUPS)
  add_library(PkgConfig::CUPS INTERFACE IMPORTED GLOBAL)
  target_link_libraries(PkgConfig::CUPS INTERFACE Cups::Cups)
endif()
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(pugixml REQUIRED)
find_package(Threads REQUIRED)
# The web dialog: the HTTP server (Debian builds cpp-httplib as a shared library) and JSON.
find_package(nlohmann_json REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
