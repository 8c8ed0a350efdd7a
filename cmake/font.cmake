# The 8x14 PC font is taken at build time from Debian's console fonts (console-data and
# console-setup-linux) and turned into a source file in the build tree; it is never committed.
find_package(ZLIB REQUIRED)

set(QD_FONT_BASE /usr/share/consolefonts/cp865-8x14.psf.gz CACHE FILEPATH
    "256-glyph 8x14 PC font in code-page order")
set(QD_FONT_PATCH /usr/share/consolefonts/Uni2-VGA14.psf.gz CACHE FILEPATH
    "Unicode-mapped 8x14 font for the characters code page 437 has beyond 865")
foreach(font IN ITEMS "${QD_FONT_BASE}" "${QD_FONT_PATCH}")
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "Font ${font} is missing: install console-data and console-setup-linux "
                        "(scripts/install-deps.sh)")
  endif()
endforeach()

add_executable(qd_font_to_cpp tools/font_to_cpp.cpp)
target_link_libraries(qd_font_to_cpp PRIVATE ZLIB::ZLIB)

set(QD_FONT_SOURCE "${CMAKE_BINARY_DIR}/generated/font_8x14.cpp")
add_custom_command(
  OUTPUT "${QD_FONT_SOURCE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND qd_font_to_cpp "${QD_FONT_BASE}" "${QD_FONT_PATCH}" "${QD_FONT_SOURCE}"
  DEPENDS qd_font_to_cpp "${QD_FONT_BASE}" "${QD_FONT_PATCH}"
  COMMENT "Generating the 8x14 PC font"
  VERBATIM)
list(APPEND QD_GENERATED_SOURCES "${QD_FONT_SOURCE}")
