# Project-wide compile flags, applied to our own targets through client_apply_flags().
add_library(client_flags INTERFACE)
target_compile_options(client_flags INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(CLIENT_WERROR)
  target_compile_options(client_flags INTERFACE -Werror)
endif()
if(CLIENT_SANITIZE)
  target_compile_options(client_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
  target_link_options(client_flags INTERFACE -fsanitize=address,undefined)
  # The sanitizers' data for every check site is pointers (source places, type names, guarded globals): a
  # position-independent program carries a relocation for each, a third of every test program's size.
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-no-pie" CLIENT_LINKER_NO_PIE)
  if(CLIENT_LINKER_NO_PIE)
    target_link_options(client_flags INTERFACE -no-pie)
  endif()
endif()
# GCC 12 reports impossible memcpy overlaps inside std::string at -O3 (a known false positive of -Wrestrict).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(client_flags INTERFACE -Wno-restrict)
endif()
