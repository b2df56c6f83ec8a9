# Build modes for hostile-input checks, chosen at configure time (included before any target):
#   TARVIK_SANITIZE=ON  AddressSanitizer + UndefinedBehaviorSanitizer everywhere (gcc or clang)
#   TARVIK_FUZZ=ON      as above plus libFuzzer coverage; needs clang, builds the fuzz_* programs
option(TARVIK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TARVIK_FUZZ "Build the libFuzzer harnesses (clang)" OFF)
if(TARVIK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TARVIK_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  set(TARVIK_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(TARVIK_SANITIZE)
  set(TARVIK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                             -fno-omit-frame-pointer)
  add_compile_options(${TARVIK_SANITIZER_FLAGS})
  add_link_options(${TARVIK_SANITIZER_FLAGS})
endif()
