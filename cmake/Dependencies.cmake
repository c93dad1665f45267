# System libraries the project builds on, as imported targets.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CUPS REQUIRED IMPORTED_TARGET cups)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(pugixml REQUIRED)
find_package(Threads REQUIRED)
