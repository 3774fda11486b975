# Installation and the Debian package: the binary, the man page, the desktop entry and the icons.
#
#   cmake --install BUILD --prefix P     P/bin/trolldyp, P/LIBDIR/trolldyp/trolldyp-video.so,
#                                        P/share/man/man1/trolldyp.1,
#                                        P/share/applications/trolldyp.desktop,
#                                        P/share/icons/hicolor/{48x48,128x128,256x256}/apps/trolldyp.png,
#                                        P/share/doc/trolldyp/{copyright,changelog.gz}
#   TROLLDYP_DEBIAN_LAYOUT=1 cpack --config BUILD/CPackConfig.cmake
#                                        BUILD/package/trolldyp_<version>_<arch>.deb, the same files
#                                        with the man page compressed, as Debian wants it
#
# The icons are drawn at build time by trolldyp_make_icons from a picture the program's own code
# computes; nothing binary is kept in the sources. The manual page is made at build time by
# trolldyp_make_manual from packaging/trolldyp.1.in and the manual's rows (src/manual/).

include(GNUInstallDirs)

# Installing and packaging need only what is installed (make package builds it first), not the
# tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

add_executable(trolldyp_make_icons ${CMAKE_SOURCE_DIR}/packaging/make_icons.cpp)
target_link_libraries(trolldyp_make_icons PRIVATE trolldyp_program trolldyp_frontend)

set(TROLLDYP_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(TROLLDYP_ICONS)
foreach(size 48 128 256)
  list(APPEND TROLLDYP_ICONS ${TROLLDYP_ICON_DIR}/${size}x${size}/apps/trolldyp.png)
endforeach()
add_custom_command(OUTPUT ${TROLLDYP_ICONS}
  COMMAND trolldyp_make_icons ${TROLLDYP_ICON_DIR}
  DEPENDS trolldyp_make_icons
  COMMENT "Drawing the desktop icons")
add_custom_target(trolldyp_icons ALL DEPENDS ${TROLLDYP_ICONS})

# The manual page: its template with the sections made from the manual's rows.
add_executable(trolldyp_make_manual ${CMAKE_SOURCE_DIR}/packaging/make_manual.cpp)
target_link_libraries(trolldyp_make_manual PRIVATE trolldyp_manual)
set(TROLLDYP_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/trolldyp.1)
add_custom_command(OUTPUT ${TROLLDYP_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND trolldyp_make_manual man ${CMAKE_SOURCE_DIR}/packaging/trolldyp.1.in ${PROJECT_VERSION}
          ${TROLLDYP_MAN_PAGE}
  DEPENDS trolldyp_make_manual ${CMAKE_SOURCE_DIR}/packaging/trolldyp.1.in
  COMMENT "Making the manual page")
add_custom_target(trolldyp_man ALL DEPENDS ${TROLLDYP_MAN_PAGE})

# The changelog goes in compressed, as Debian wants it.
find_program(TROLLDYP_GZIP gzip REQUIRED)
set(TROLLDYP_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${TROLLDYP_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND ${TROLLDYP_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${TROLLDYP_CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(trolldyp_docs ALL DEPENDS ${TROLLDYP_CHANGELOG_GZ})

install(TARGETS trolldyp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The video module of trolldyp movie, loaded from BINDIR/../LIBDIR/trolldyp.
install(TARGETS trolldyp_video LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/trolldyp)
install(FILES ${TROLLDYP_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# In the package the man page is compressed (gzip -n: the same bytes on every build).
install(CODE "
  if(DEFINED ENV{TROLLDYP_DEBIAN_LAYOUT})
    set(page \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1/trolldyp.1\")
    execute_process(COMMAND ${TROLLDYP_GZIP} -9 -n -f \"\${page}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"cannot compress \${page}\")
    endif()
  endif()")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/trolldyp.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
  install(FILES ${TROLLDYP_ICON_DIR}/${size}x${size}/apps/trolldyp.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${TROLLDYP_CHANGELOG_GZ}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trolldyp)

# --- the Debian package ---------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trolldyp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The TROLLDYP project <maintainers@trolldyp.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mandelbrot explorer on a virtual PC with an EGA card")
set(CPACK_PACKAGE_DESCRIPTION
  "TROLLDYP draws the Mandelbrot set in the 640x350 sixteen-colour picture of an\n\
EGA card, with a Norwegian text interface: a menu to show, save, load and reset\n\
the picture, a zoom window and a printer dump. It runs on a virtual PC of its\n\
own, shown in a window, in the terminal, or driven by key scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-data")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs")
# Owner root and the usual modes for every file and folder of the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
