# Shared compiler settings and helpers for every target of the project.

set(VELU_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align -Wnull-dereference)

if(VELU_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VELU_FUZZ)
  # Coverage and sanitizers in the libraries a fuzz target links, not only in its own file:
  # otherwise the fuzzer is blind inside the code it is meant to explore.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  # Only Windows' own DLLs at run time: the C++ runtime, libgcc and winpthread go in statically.
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  add_link_options(-static -static-libgcc -static-libstdc++ -municode)
  # No link time in the PE header: the same sources give the same executables (release archive).
  add_link_options(-Wl,--no-insert-timestamp)
  if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
    add_compile_options(-Os -ffunction-sections -fdata-sections)
    add_link_options(-Wl,--gc-sections -s)
  endif()
  # The import tables of our executables are read with the toolchain's own objdump.
  string(REGEX REPLACE "g\\+\\+(-posix)?$" "objdump" VELU_OBJDUMP "${CMAKE_CXX_COMPILER}")
endif()

# velu_target_warnings(target): the project's warning set, errors on CI builds.
function(velu_target_warnings target)
  target_compile_options(${target} PRIVATE ${VELU_WARNINGS})
  if(DEFINED ENV{CI} OR VELU_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# velu_wine_test(NAME name COMMAND exe args... [LABELS l] [TIMEOUT s]): a test run under the
# suite's private Wine prefix and persistent wineserver (see scripts/wine-env.sh).
function(velu_wine_test)
  cmake_parse_arguments(W "" "NAME;TIMEOUT" "COMMAND;LABELS" ${ARGN})
  if(NOT W_TIMEOUT)
    set(W_TIMEOUT 300)
  endif()
  if(NOT W_LABELS)
    set(W_LABELS win32)
  endif()
  add_test(NAME ${W_NAME}
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${W_COMMAND})
  set_tests_properties(${W_NAME} PROPERTIES
    LABELS "${W_LABELS}" TIMEOUT ${W_TIMEOUT}
    FIXTURES_REQUIRED wine_prefix
    ENVIRONMENT "VELU_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;VELU_BUILD_DIR=${CMAKE_BINARY_DIR};VELU_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# The Wine prefix, virtual display and persistent wineserver shared by every Wine test of one
# build folder, set up once before them and stopped after them.
function(velu_wine_fixture)
  set(env "VELU_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")
  add_test(NAME wine_prefix_setup COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh setup)
  add_test(NAME wine_prefix_cleanup COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh cleanup)
  set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wine_prefix LABELS "win32;e2e"
                       ENVIRONMENT "${env}" TIMEOUT 600)
  set_tests_properties(wine_prefix_cleanup PROPERTIES FIXTURES_CLEANUP wine_prefix LABELS "win32;e2e"
                       ENVIRONMENT "${env}" TIMEOUT 120)
endfunction()

# velu_fuzz_target(name source [libs...]): a libFuzzer target, run briefly by CTest (label fuzz).
function(velu_fuzz_target name source)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARGN})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus_${name})
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
  if(NOT DEFINED VELU_FUZZ_SECONDS)
    set(VELU_FUZZ_SECONDS 20)
  endif()
  add_test(NAME fuzz_${name}
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/run-fuzz.sh $<TARGET_FILE:${name}> ${corpus} ${seeds}
                   ${VELU_FUZZ_SECONDS})
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()
