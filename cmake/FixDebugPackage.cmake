# Run by CPack after it has written the packages (CPACK_POST_BUILD_SCRIPTS).
# The -dbgsym package as CPack 3.25 writes it lists its files in md5sums by
# their paths in the build tree (so debsums finds none of them and lintian
# refuses the file), has no documentation folder for its copyright and
# changelog, and leaves the .debug
# files executable. Each .ddeb is unpacked, mended and packed again.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.ddeb$")
    continue()
  endif()
  set(root "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-mended")
  file(REMOVE_RECURSE "${root}")
  execute_process(COMMAND dpkg-deb -R "${package}" "${root}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot unpack ${package}")
  endif()
  execute_process(COMMAND dpkg-deb -f "${package}" Package OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE)

  # Debug symbols are data, read by gdb, not run.
  file(GLOB_RECURSE debug_files "${root}/usr/lib/debug/*")
  foreach(debug IN LISTS debug_files)
    file(CHMOD "${debug}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()

  # Its copyright and changelog are the program's package's, on which it
  # depends: its documentation folder leads there, as Debian's own -dbgsym
  # packages do (lintian takes any other file for a stray in a debug package).
  file(MAKE_DIRECTORY "${root}/usr/share/doc")
  file(CREATE_LINK "${CPACK_PACKAGE_NAME}" "${root}/usr/share/doc/${name}" SYMBOLIC)

  # md5sums by the paths the files are installed under.
  execute_process(COMMAND sh -c "find usr -type f | LC_ALL=C sort | xargs md5sum"
                  WORKING_DIRECTORY "${root}" OUTPUT_FILE "${root}/DEBIAN/md5sums" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot list the md5sums of ${package}")
  endif()
  file(CHMOD "${root}/DEBIAN/md5sums" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

  file(REMOVE "${package}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${root}" "${package}" OUTPUT_QUIET
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot pack ${package} again")
  endif()
  file(REMOVE_RECURSE "${root}")
endforeach()
