# Unity builds, by folder. With CMAKE_UNITY_BUILD=ON (the check build, the package build and the
# browser build turn it on) the files of one folder of a library or test binary compile as one
# translation unit: the headers they share (the standard library, nlohmann-json, cpp-httplib,
# GoogleTest) are parsed, instantiated and optimised once a folder instead of once a file, which
# halves those builds' compile time. The program and release builds keep compiling file by file,
# so each file still shows that it includes what it uses.
#
# In one translation unit a file also sees the file-local names of the files before it. The files
# of QD_UNITY_APART define such a name (an anonymous namespace's constant or helper) that another
# file of their folder defines too: they compile as a second unit of their folder, and those of
# QD_UNITY_ALONE, which clash with that second unit too, each on its own. A name added later that
# meets another one mostly stops the unity build with "redefinition of ..." or "reference to ...
# is ambiguous": rename it or move its file to a list here. A function of the same name but other
# parameters does not: it becomes an overload, and a later file's call may silently take the
# earlier file's function (results_log.cpp's OneDecimal(float), which makes text, and outbox.cpp's
# OneDecimal(double), a number). Before a file-local helper takes a name, look for it in its
# folder.
set(QD_UNITY_APART
  src/drill/message_line.cpp
  src/drill/result_printout.cpp
  src/drill/set_results.cpp
  src/drill/timer_panel.cpp
  src/errors/status_line_error.cpp
  src/host/results_log.cpp
  src/hub/api_teacher.cpp
  src/hub/store_postgres.cpp
  src/hub/teacher_stats.cpp
  src/menus/notice_pages.cpp
  src/printing/printer_codes.cpp
  tests/drill/main_screen_test.cpp
  tests/drill/problem_display_test.cpp
  tests/drill/set_results_test.cpp
  tests/host/screen_dumps_test.cpp
  tests/setup/setup_editor_test.cpp
  tests/setup/setup_line_rules_test.cpp
  tests/window/real_window_program_test.cpp)
set(QD_UNITY_ALONE
  src/printing/replace_file.cpp)

# Puts each C++ source of the targets into the unity group of its folder: qd_unity_by_folder(TARGET...).
# Paths are taken from the top of the repository, so that the browser build (a project of its own
# in src/host/web/) groups and lists its files as the others do.
function(qd_unity_by_folder)
  cmake_path(GET CMAKE_CURRENT_FUNCTION_LIST_DIR PARENT_PATH root)
  foreach(target ${ARGN})
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE path)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${root} OUTPUT_VARIABLE relative)
      if(path MATCHES "\\.cpp$" AND NOT relative IN_LIST QD_UNITY_ALONE)
        cmake_path(GET relative PARENT_PATH group)
        if(relative IN_LIST QD_UNITY_APART)
          string(APPEND group "/apart")
        endif()
        set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
      endif()
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  endforeach()
endfunction()

# The libraries and test binaries of many files; the tools and the fuzz targets are one or two.
foreach(target quizdrill_core quizdrill_sdl quizdrill_hub_core qd_test_support quizdrill_unit_tests
        quizdrill_screen_tests quizdrill_sweep_tests quizdrill_soak_tests quizdrill_hub_tests
        quizdrill_window_tests)
  if(TARGET ${target})
    qd_unity_by_folder(${target})
  endif()
endforeach()
