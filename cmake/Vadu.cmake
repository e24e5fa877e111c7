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
  add_library(${ARG_NAME} STATIC ${srcs})
  # When the glob finds a new or removed file, make moc run again: an incremental build would
  # otherwise keep the moc output of the previous file list and fail to link a new class.
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_sources.txt)
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL "${srcs}")
    file(WRITE ${list_file} "${srcs}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_autogen/timestamp)
  endif()
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  if(VADU_PCH)
    target_precompile_headers(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
  endif()
endfunction()

# vadu_test(<name> SOURCES ... [LIBS ...] [DB] [STANDALONE])
# A QtTest executable registered with CTest. DB marks tests that run against a database;
# scripts/test runs those a second time on PostgreSQL. A STANDALONE test links only its LIBS
# (not the test support with the whole program), so a build of it compiles just those
# libraries: the sanitizer build of scripts/test builds the parser and stream tests this way.
function(vadu_test name)
  cmake_parse_arguments(ARG "DB;STANDALONE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_STANDALONE)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE vadu_testsupport Qt6::Test ${ARG_LIBS})
    if(VADU_PCH)
      target_precompile_headers(${name} REUSE_FROM vadu_test_pch)
    endif()
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(ARG_DB)
    set_tests_properties(${name} PROPERTIES LABELS db)
  endif()
endfunction()
