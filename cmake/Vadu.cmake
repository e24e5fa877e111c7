# vadu_library(NAME <target> [DEPS ...] [EXCLUDE <subdir>...])
# One static library per source folder: every .cpp/.h in the folder (recursively,
# minus excluded sub-folders that are libraries of their own).
function(vadu_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${ARG_NAME} ${VADU_LIB_KIND} ${srcs})
  vadu_moc_headers(${ARG_NAME} ${srcs})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  vadu_use_library_pch(${ARG_NAME})
endfunction()

# One precompiled header of the common Qt headers for every library of ours, compiled once
# instead of once per library (each copy is some 170 MB on disk). The compiler takes it only
# where the macros it was made with are defined alike, so every library is compiled with the
# macros of all the Qt modules the program uses (vadu_pch_flags) and the header with the same;
# the libraries share their other flags (position-independent code when they are shared).
if(VADU_PCH)
  add_library(vadu_pch_flags INTERFACE)
  set(vadu_pch_modules Core Gui Widgets Sql Network PrintSupport Multimedia MultimediaWidgets
      SerialPort Test)
  foreach(module IN LISTS vadu_pch_modules)
    target_compile_definitions(vadu_pch_flags INTERFACE
                               $<TARGET_PROPERTY:Qt6::${module},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
  # Some of the system libraries' flags bring -pthread, which defines _REENTRANT.
  target_compile_options(vadu_pch_flags INTERFACE -pthread)
  add_library(vadu_lib_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  list(TRANSFORM vadu_pch_modules PREPEND Qt6:: OUTPUT_VARIABLE vadu_pch_targets)
  target_link_libraries(vadu_lib_pch PRIVATE vadu_pch_flags ${vadu_pch_targets})
  set_target_properties(vadu_lib_pch PROPERTIES POSITION_INDEPENDENT_CODE ${VADU_SHARED})
  target_precompile_headers(vadu_lib_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
endif()

# vadu_use_library_pch(<target>): the library takes the shared precompiled header.
function(vadu_use_library_pch target)
  if(VADU_PCH)
    target_link_libraries(${target} PRIVATE vadu_pch_flags)
    target_precompile_headers(${target} REUSE_FROM vadu_lib_pch)
  endif()
endfunction()

# vadu_moc_headers(<target> <sources>...): the meta-object code of the target's headers, made by
# cmake/MocHeaders.cmake into one generated source of the target (in place of AUTOMOC, which
# passes every include path to moc and so makes it read Qt's headers for each header of ours).
# Every header is given to moc, so a class that gains Q_OBJECT needs no new configure.
function(vadu_moc_headers target)
  set(headers "")
  foreach(src IN LISTS ARGN)
    if(src MATCHES "\\.h$")
      string(APPEND headers "${src}\n")
    endif()
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  file(MAKE_DIRECTORY ${dir})
  file(CONFIGURE OUTPUT ${dir}/headers.txt CONTENT "${headers}")
  list(FILTER ARGN INCLUDE REGEX "\\.h$")
  add_custom_command(
    OUTPUT ${dir}/mocs.stamp
    BYPRODUCTS ${dir}/mocs.cpp
    COMMAND ${CMAKE_COMMAND} -DMOC=$<TARGET_FILE:Qt6::moc> -DLIST=${dir}/headers.txt -DDIR=${dir}
            -P ${PROJECT_SOURCE_DIR}/cmake/MocHeaders.cmake
    DEPENDS ${ARGN} ${dir}/headers.txt ${PROJECT_SOURCE_DIR}/cmake/MocHeaders.cmake Qt6::moc
    COMMENT "Meta-object code of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${dir}/mocs.stamp ${dir}/mocs.cpp)
  set_source_files_properties(${dir}/mocs.cpp TARGET_DIRECTORY ${target}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON GENERATED ON)
endfunction()

# vadu_test_moc(<target> <sources>...): a test file ends in `#include "<file>.moc"`; moc makes
# that file from the test file alone. Test files declare their classes themselves, so moc needs
# none of the include paths (with them, AUTOMOC reads all of Qt's headers for every test file,
# which costs more than compiling it).
function(vadu_test_moc target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  foreach(src IN LISTS ARGN)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    file(READ ${src} text)
    if(text MATCHES "#include \"([A-Za-z0-9_]+\\.moc)\"")
      set(out ${dir}/${CMAKE_MATCH_1})
      add_custom_command(OUTPUT ${out} COMMAND Qt6::moc -o ${out} ${src}
                         DEPENDS ${src} Qt6::moc VERBATIM)
      target_sources(${target} PRIVATE ${out})
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${dir})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# vadu_test(<name> SOURCES ... [LIBS ...] [DEFINES ...] [DB] [STANDALONE])
# A QtTest test registered with CTest. DB marks tests that run against a database;
# scripts/test runs those a second time on PostgreSQL. A STANDALONE test is an executable of its
# own that links only its LIBS (not the test support with the whole program), so a build of it
# compiles just those libraries: the sanitizer build of scripts/test builds the parser and
# stream tests this way. A test whose first source ends in QTEST_MAIN (or the GUILESS or APPLESS
# form) joins the one executable of its area (the first folder under tests/: tst_members,
# tst_stock...), which compiles its sources in batches and runs the test its first argument
# names; a test with a main() of its own (the tests that start copies of themselves) stays an
# executable of its own. FUNCTIONS runs only those test functions under the test's name; the
# others then run as parts of their own (vadu_test_part).
function(vadu_test name)
  cmake_parse_arguments(ARG "DB;STANDALONE" "" "SOURCES;LIBS;DEFINES;FUNCTIONS" ${ARGN})
  list(GET ARG_SOURCES 0 first)
  get_filename_component(first ${first} ABSOLUTE)
  file(READ ${first} text)
  set(workdir ${CMAKE_CURRENT_BINARY_DIR})
  if(NOT ARG_STANDALONE AND text MATCHES "\nQTEST_(GUILESS_|APPLESS_)?MAIN\\(")
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" area ${rel})
    set(exe tst_${area})
    set(sources)
    foreach(src IN LISTS ARG_SOURCES)
      get_filename_component(src ${src} ABSOLUTE)
      list(APPEND sources ${src})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY VADU_TEST_AREAS ${area})
    set_property(GLOBAL APPEND PROPERTY VADU_TEST_${area}_SOURCES ${sources})
    set_property(GLOBAL APPEND PROPERTY VADU_TEST_${area}_LIBS ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY VADU_TEST_${area}_DEFINES ${ARG_DEFINES})
    add_test(NAME ${name} COMMAND ${exe} ${name} ${ARG_FUNCTIONS} WORKING_DIRECTORY ${workdir})
  else()
    add_executable(${name} ${ARG_SOURCES})
    set(sources)
    foreach(src IN LISTS ARG_SOURCES)
      get_filename_component(src ${src} ABSOLUTE)
      list(APPEND sources ${src})
    endforeach()
    vadu_test_moc(${name} ${sources})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
    if(ARG_STANDALONE)
      target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
      target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    else()
      target_link_libraries(${name} PRIVATE vadu_testsupport Qt6::Test ${ARG_LIBS})
      if(VADU_PCH)
        target_precompile_headers(${name} REUSE_FROM vadu_test_pch)
      endif()
    endif()
    # One source, which includes its own moc output: nothing to batch.
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${workdir})
  endif()
  vadu_test_properties(${name} ${ARG_DB})
endfunction()

# The environment, time limit and labels of every test. A long test program's functions may
# together take longer than QtTest's own limit of five minutes (which this Qt counts from the
# program's start), so QtTest is given just under CTest's limit and stops first, with its stack.
function(vadu_test_properties name db)
  set(env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QTEST_FUNCTION_TIMEOUT=590000")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(db)
    set_tests_properties(${name} PROPERTIES LABELS db)
  endif()
endfunction()

# vadu_test_part(<name> <part> [DB] FUNCTIONS ...): the test functions FUNCTIONS of the area test
# <name> (one that joined its area's executable) as a test of their own, <name>_<part>, so that
# a long test runs in parts beside each other and each part keeps within the time limit.
function(vadu_test_part name part)
  cmake_parse_arguments(ARG "DB" "" "FUNCTIONS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" area ${rel})
  add_test(NAME ${name}_${part} COMMAND tst_${area} ${name} ${ARG_FUNCTIONS}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  vadu_test_properties(${name}_${part} ${ARG_DB})
endfunction()

# vadu_test_areas(): the executables of the areas that vadu_test collected, once every test
# folder has been read.
function(vadu_test_areas)
  get_property(areas GLOBAL PROPERTY VADU_TEST_AREAS)
  list(REMOVE_DUPLICATES areas)
  foreach(area IN LISTS areas)
    get_property(sources GLOBAL PROPERTY VADU_TEST_${area}_SOURCES)
    get_property(libs GLOBAL PROPERTY VADU_TEST_${area}_LIBS)
    get_property(defines GLOBAL PROPERTY VADU_TEST_${area}_DEFINES)
    set(exe tst_${area})
    add_executable(${exe} ${PROJECT_SOURCE_DIR}/tests/support/main/AreaMain.cpp ${sources})
    vadu_test_moc(${exe} ${sources})
    target_compile_definitions(${exe} PRIVATE ${defines})
    target_link_libraries(${exe} PRIVATE vadu_testsupport Qt6::Test ${libs})
    set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/main/AreaMain.cpp
                                TARGET_DIRECTORY ${exe} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    if(VADU_PCH)
      target_precompile_headers(${exe} REUSE_FROM vadu_test_pch)
    else()
      target_compile_options(${exe} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/TestMain.h)
    endif()
    set_target_properties(${exe} PROPERTIES UNITY_BUILD_BATCH_SIZE ${VADU_TEST_BATCH_SIZE}
                          RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  endforeach()
endfunction()
