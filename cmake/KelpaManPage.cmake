# Manual pages go into the package compressed, as Debian's policy asks (gzip -9, no name or time stamp
# in the header, so that two builds give the same bytes). Systems without man (Windows) get none.
if(UNIX)
    find_program(GZIP_EXECUTABLE gzip REQUIRED)
endif()

# kelpa_install_manpage(PAGE): PAGE is a roff file in the current binary folder, e.g. .../kelpabuild.1;
# it is compressed at build time and installed into the manual's section 1.
function(kelpa_install_manpage page)
    if(NOT UNIX)
        return()
    endif()
    get_filename_component(name ${page} NAME)
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${GZIP_EXECUTABLE} -9 -n -k -f ${page}
        DEPENDS ${page}
        COMMENT "Compressing the manual page ${name}"
        VERBATIM)
    add_custom_target(manpage_${name} ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
