# Included by core/CMakeLists.txt: the starts that the tool puts in front of a program, each assembled from
# its 6502 source at build time and carried in kelpa_core as the resource :/cartridge/NAME.bin. Their fixed
# facts come from their layouts (BasicStartLayout, MoveStartLayout) through kelpa_asm_fields, and both
# include starts.inc, what they share.
set(start_sources ${CMAKE_CURRENT_LIST_DIR})
set(c64_sources ${PROJECT_SOURCE_DIR}/core/menuos/6502)

# NAME.s, whose fields kelpa_asm_fields writes for NAME; TITLE names it in the build's messages.
function(kelpa_add_start name title)
    set(work_dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set(resource_dir ${work_dir}/resource)
    kelpa_write_rom_entries(${work_dir})
    kelpa_write_fields(${work_dir}/layout.inc "Writing the fields of ${title}" ${name})
    kelpa_assemble(IMAGE ${resource_dir}/${name}.bin SOURCE ${start_sources}/${name}.s
                   LISTING ${work_dir}/${name}.lst
                   INCLUDES ${work_dir} ${c64_sources} ${start_sources}
                   DEPENDS ${work_dir}/layout.inc ${work_dir}/romentries.inc ${c64_sources}/c64.inc
                           ${start_sources}/starts.inc
                   COMMENT "Assembling ${title}")
    kelpa_add_generated_resources(${name} kelpa_${name}_image "/cartridge" ${resource_dir}
                                  ${resource_dir}/${name}.bin)
endfunction()

kelpa_add_start(basicstart "the BASIC start")
kelpa_add_start(movestart "the move start")
