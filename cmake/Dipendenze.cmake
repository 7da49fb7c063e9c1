# Every outside library, found once. The engines see only the non-Qt ones.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
pkg_check_modules(YARA REQUIRED IMPORTED_TARGET yara)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(ARCHIVE REQUIRED IMPORTED_TARGET libarchive)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(SECCOMP REQUIRED IMPORTED_TARGET libseccomp)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(VIPS REQUIRED IMPORTED_TARGET vips gmodule-2.0)
# The helper asks polkit on the system bus through sd-bus.
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
# The harness's stopwatch watches the waits of Qt's GLib main loop.
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets DBus)
find_package(Qt6 QUIET COMPONENTS Multimedia)
# App icons are read at run time through Qt's image-format and icon-engine
# plug-ins (icns, SVG): qt6-image-formats-plugins and libqt6svg6, nothing to link.
# The interface tests press keys and buttons the way a person does.
find_package(Qt6 REQUIRED COMPONENTS Test)

# Sources of a layer are listed by folder: adding a file needs no edit here.
function(velto_sorgenti var dir)
  file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${var} ${_s} PARENT_SCOPE)
endfunction()
find_package(Qt6 REQUIRED COMPONENTS DBus)
