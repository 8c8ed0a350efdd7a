# The Debian package, made by `cpack -G DEB` (scripts/package.sh): its dependencies computed from
# the libraries the program links (dpkg-shlibdeps), plus the font the PDF printer loads.
set(CPACK_PACKAGE_NAME quizdrill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QUIZ DRILL Team")
set(CPACK_PACKAGE_CONTACT "QUIZ DRILL Team <quizdrill@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic drills for pupils and worksheets for teachers")
# Lines of at most 80 characters, as Debian's package tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "QUIZ DRILL drills addition, subtraction, multiplication, division or a mix"
       "of them in large outlined digits, with tries, a time limit or a speed clock,"
       "sounds and a score for every set. A teacher sets the number ranges, prints"
       "worksheets with answer sheets as PDFs, keeps page headers and installs"
       "printer codes from its text menus.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
