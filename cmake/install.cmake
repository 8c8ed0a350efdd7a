# What `cmake --install` puts where, in the usual layout under the prefix:
#   bin/quizdrill
#   share/quizdrill/QUIZDRIL.HLP, QUIZDRIL.PDB     the shipped files (found from bin/, see
#                                                  src/host/shipped_files.h)
#   share/doc/quizdrill/                           README.gz (the user's part of README.md),
#                                                  copyright and changelog.gz from debian/
#   share/man/man6/quizdrill.6.gz
#   bin/quizdrill-hub, share/man/man8/quizdrill-hub.8.gz   the class hub
#   share/quizdrill/web/                           the browser build the hub serves, when
#                                                  QD_WEB_BUILD names one (scripts/web.sh makes it)
#   share/applications/, share/metainfo/, share/icons/hicolor/   the desktop integration
include(GNUInstallDirs)

set(QD_APP_ID org.example.quizdrill)
set(QD_PACKAGE_DATA ${PROJECT_SOURCE_DIR}/data/package)
set(QD_BUILT_DATA ${PROJECT_BINARY_DIR}/data)

configure_file(${QD_PACKAGE_DATA}/${QD_APP_ID}.metainfo.xml.in
               ${QD_BUILT_DATA}/${QD_APP_ID}.metainfo.xml @ONLY)
add_custom_command(
  OUTPUT ${QD_BUILT_DATA}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${QD_CHANGELOG} ${QD_BUILT_DATA}/changelog
  COMMAND gzip -9nf ${QD_BUILT_DATA}/changelog
  DEPENDS ${QD_CHANGELOG}
  VERBATIM)
add_custom_command(
  OUTPUT ${QD_BUILT_DATA}/README.gz
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/README.md -DOUT=${QD_BUILT_DATA}/README
          -P ${PROJECT_SOURCE_DIR}/cmake/user_readme.cmake
  COMMAND gzip -9nf ${QD_BUILT_DATA}/README
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/user_readme.cmake
  VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${QD_BUILT_DATA}/changelog.gz ${QD_BUILT_DATA}/README.gz)

install(TARGETS quizdrill RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QD_HELP_FILE} ${PROJECT_SOURCE_DIR}/data/QUIZDRIL.PDB
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quizdrill)
install(FILES ${QD_BUILT_DATA}/README.gz ${PROJECT_SOURCE_DIR}/debian/copyright
              ${QD_BUILT_DATA}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${QD_MAN_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${QD_PACKAGE_DATA}/${QD_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QD_BUILT_DATA}/${QD_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN ITEMS 48 128 256)
  install(FILES ${QD_ICON_DIR}/quizdrill-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quizdrill.png)
endforeach()
install(FILES ${QD_ICON_DIR}/quizdrill.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(TARGETS quizdrill-hub RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QD_HUB_MAN_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
set(QD_WEB_BUILD "" CACHE PATH "A finished browser build (build/web) to install for the hub")
if(QD_WEB_BUILD)
  if(NOT EXISTS ${QD_WEB_BUILD}/index.html)
    message(FATAL_ERROR "QD_WEB_BUILD=${QD_WEB_BUILD} holds no browser build (scripts/web.sh)")
  endif()
  install(DIRECTORY ${QD_WEB_BUILD}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quizdrill/web)
endif()
