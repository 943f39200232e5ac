# Included by core/CMakeLists.txt: the three menu OS images, assembled from their 6502 sources at build
# time and carried in kelpa_core as the resources :/os/lumo.bin, :/os/vardo28.bin and :/os/vardo216.bin.
# Each variant's fixed facts come from OsImageLayout through kelpa_asm_fields; the sources check every
# fixed field against them while they are assembled.
set(menuos_sources ${CMAKE_CURRENT_LIST_DIR})
set(menuos_build ${CMAKE_CURRENT_BINARY_DIR}/menuos)

set(rom_entries_dir ${menuos_build}/c64)
kelpa_write_rom_entries(${rom_entries_dir})

set(shared_sources
    ${menuos_sources}/c64.inc
    ${menuos_sources}/menuos.inc
    ${menuos_sources}/vardo.inc
    ${rom_entries_dir}/romentries.inc
)
set(image_dir ${menuos_build}/os)
set(images "")
foreach(variant lumo vardo28 vardo216)
    set(variant_dir ${menuos_build}/${variant})
    kelpa_write_fields(${variant_dir}/layout.inc "Writing the fixed fields of the ${variant} menu image"
                       menuos ${variant})
    kelpa_assemble(IMAGE ${image_dir}/${variant}.bin SOURCE ${menuos_sources}/${variant}.s
                   LISTING ${variant_dir}/${variant}.lst
                   INCLUDES ${variant_dir} ${rom_entries_dir} ${menuos_sources}
                   DEPENDS ${shared_sources} ${variant_dir}/layout.inc
                   COMMENT "Assembling the ${variant} menu OS image")
    list(APPEND images ${image_dir}/${variant}.bin)
endforeach()

# For a static kelpa_core, Qt links the resource's initialiser into every program that uses the
# library, so the images are there without any call of Q_INIT_RESOURCE.
kelpa_add_generated_resources(osimages kelpa_os_images "/os" ${image_dir} ${images})
