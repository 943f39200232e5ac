# Included by core/CMakeLists.txt: the BASIC start, assembled from its 6502 source at build time and
# carried in kelpa_core as the resource :/cartridge/basicstart.bin. Its fixed facts come from
# BasicStartLayout through kelpa_asm_fields.
set(basicstart_sources ${CMAKE_CURRENT_LIST_DIR})
set(work_dir ${CMAKE_CURRENT_BINARY_DIR}/basicstart)
set(resource_dir ${CMAKE_CURRENT_BINARY_DIR}/basicstart/resource)
set(c64_sources ${PROJECT_SOURCE_DIR}/core/menuos/6502)
kelpa_write_rom_entries(${work_dir})
kelpa_write_fields(${work_dir}/layout.inc "Writing the fields of the BASIC start" basicstart)
kelpa_assemble(IMAGE ${resource_dir}/basicstart.bin SOURCE ${basicstart_sources}/basicstart.s
               LISTING ${work_dir}/basicstart.lst
               INCLUDES ${work_dir} ${c64_sources}
               DEPENDS ${work_dir}/layout.inc ${work_dir}/romentries.inc ${c64_sources}/c64.inc
               COMMENT "Assembling the BASIC start")

kelpa_add_generated_resources(basicstart kelpa_basicstart_image "/cartridge" ${resource_dir}
                              ${resource_dir}/basicstart.bin)
