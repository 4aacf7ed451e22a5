# Warnings, sanitizers and the test helper shared by every target.

add_library(qm_options INTERFACE)
target_compile_options(qm_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(QM_WERROR)
  target_compile_options(qm_options INTERFACE -Werror)
endif()
if(QM_SANITIZE)
  target_compile_options(qm_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(qm_options INTERFACE -fsanitize=address,undefined)
endif()
if(QM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QM_FUZZ needs clang with libFuzzer (CMAKE_CXX_COMPILER=clang++-14)")
  endif()
  # Every library carries libFuzzer's coverage and the sanitizers; only the harnesses link
  # libFuzzer's main (fuzz/CMakeLists.txt). Optimised, for executions per second, but with the
  # library's bounds assertions on, so an index past a std::array or vector is a finding too.
  target_compile_options(qm_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined -O2 -g -D_GLIBCXX_ASSERTIONS
                         -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/coverage-ignore.txt)
  target_link_options(qm_options INTERFACE -fsanitize=address,undefined)
endif()

# qm_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l])
# Every test runs on Qt's offscreen platform with a home folder of its own, so ctest -j is safe.
function(qm_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE qm_options ${T_LIBS} GTest::gtest GTest::gtest_main)
  qm_add_test_run(${name} ${name} LABELS ${T_LABELS})
endfunction()

# qm_add_test_run(name executable [ENVIRONMENT VAR=value ...] [LABELS l])
# A run of a test executable, with the environment of every test and then the given variables
# (a later value wins). Runs other than the executable's own write their pictures to a folder of
# their own.
function(qm_add_test_run name executable)
  cmake_parse_arguments(T "" "" "ENVIRONMENT;LABELS" ${ARGN})
  add_test(NAME ${name} COMMAND ${executable})
  set(home "${CMAKE_BINARY_DIR}/testhome/${name}")
  file(MAKE_DIRECTORY "${home}")
  set(output "${CMAKE_BINARY_DIR}/test-output")
  if(NOT name STREQUAL executable)
    set(output "${output}/${name}")
    file(MAKE_DIRECTORY "${output}")
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUILLMAZE_HOME=${home};QM_TEST_OUTPUT=${output};ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;${T_ENVIRONMENT}"
    TIMEOUT 600)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
