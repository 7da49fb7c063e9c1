# Warnings every Velto target compiles with; CI turns them into errors.
add_library(velto_avvisi INTERFACE)
target_compile_options(velto_avvisi INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
  -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
# GCC 12 reports false overlaps in inlined std::string assignments (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(velto_avvisi INTERFACE -Wno-restrict)
endif()
if(VELTO_AVVISI_COME_ERRORI)
  target_compile_options(velto_avvisi INTERFACE -Werror)
endif()
if(VELTO_SANITIZER)
  # The sanitizers' instrumentation makes GCC see uninitialised reads inside
  # the standard library (std::regex, std::function) that are not there.
  target_compile_options(velto_avvisi INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined -Wno-maybe-uninitialized)
  target_link_options(velto_avvisi INTERFACE -fsanitize=address,undefined)
endif()
