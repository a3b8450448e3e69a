# The fuzz targets (fuzz/), built with clang's libFuzzer beside the main
# build, and the replay of their corpus and regression seeds as a test.

find_program(QD_FUZZ_CLANGXX NAMES clang++ clang++-14)
set(qd_fuzz_default OFF)
if(QD_FUZZ_CLANGXX)
  # libFuzzer ships apart from clang itself: a link tells whether it is here.
  if(NOT DEFINED CACHE{QD_FUZZ_LINKS})
    set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/fuzz-probe)
    file(WRITE ${probe}.cpp
      "extern \"C\" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n")
    execute_process(COMMAND ${QD_FUZZ_CLANGXX} -fsanitize=fuzzer ${probe}.cpp -o ${probe}
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(rc EQUAL 0)
      set(QD_FUZZ_LINKS ON CACHE INTERNAL "clang++ links libFuzzer targets")
    else()
      set(QD_FUZZ_LINKS OFF CACHE INTERNAL "clang++ links libFuzzer targets")
    endif()
  endif()
  set(qd_fuzz_default ${QD_FUZZ_LINKS})
endif()
option(QD_BUILD_FUZZ "Build the libFuzzer targets with clang and replay their corpus as a test"
       ${qd_fuzz_default})

if(QD_BUILD_FUZZ)
  if(NOT QD_FUZZ_CLANGXX)
    message(FATAL_ERROR "QD_BUILD_FUZZ needs clang++ with libFuzzer")
  endif()
  include(ExternalProject)
  set(fuzz_args -DCMAKE_CXX_COMPILER=${QD_FUZZ_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                -DQD_ROOT=${PROJECT_SOURCE_DIR})
  if(QD_CCACHE)
    list(APPEND fuzz_args -DCMAKE_CXX_COMPILER_LAUNCHER=${QD_CCACHE})
  endif()
  ExternalProject_Add(qd_fuzz
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/fuzz
    BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS ${fuzz_args}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  if(QD_BUILD_TESTS)
    add_test(NAME fuzz.HeaderCorpusReplay
             COMMAND sh ${PROJECT_SOURCE_DIR}/fuzz/replay.sh ${CMAKE_BINARY_DIR}/fuzz/header_fuzz
                     ${PROJECT_SOURCE_DIR}/fuzz/corpus/header ${CMAKE_BINARY_DIR}/fuzz/replay)
    set_tests_properties(fuzz.HeaderCorpusReplay PROPERTIES LABELS fuzz TIMEOUT 300)
  endif()
endif()
