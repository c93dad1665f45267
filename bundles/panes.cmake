# The one table of the pane plug-ins, in the order the dialog shows them: for each pane its key
# (which names it in code), its bundle name (also the plug-in target and the name of its window
# description), its bundle identifier (also the pane kind) and its factory UUID. Everything else
# that names a pane comes from here: the header bundles/pane-bundles.h that the plug-ins, the host
# and the tests include, and each bundle's Info.plist.
set(VQ_PANES Setup Finishing ImageLayout Security)

set(VQ_PANE_Setup_BUNDLE SetupPDE)
set(VQ_PANE_Setup_IDENTIFIER orvane.print.pde.T4410.Setup)
set(VQ_PANE_Setup_FACTORY 6D51AF8D-209B-4909-B691-E9D0D478F4C1)

set(VQ_PANE_Finishing_BUNDLE FinishingPDE)
set(VQ_PANE_Finishing_IDENTIFIER orvane.print.pde.T4410.Finishing)
set(VQ_PANE_Finishing_FACTORY 99C19CA3-44DA-499A-9868-B1224E41C86F)

set(VQ_PANE_ImageLayout_BUNDLE ImageLayoutPDE)
set(VQ_PANE_ImageLayout_IDENTIFIER orvane.print.pde.T4410.ImageLayout)
set(VQ_PANE_ImageLayout_FACTORY FFF6D7A1-4608-4C4F-8E27-1CAFEE57082D)

set(VQ_PANE_Security_BUNDLE SecurityPDE)
set(VQ_PANE_Security_IDENTIFIER orvane.print.pde.T4410.Security)
set(VQ_PANE_Security_FACTORY 597F4F9F-BBBA-45C8-9D83-C096CE9E1747)

# The header, in the build tree: the target vq_pane_table gives its folder to those that link it.
set(vq_pane_enumerators "")
set(vq_pane_rows "")
foreach(pane IN LISTS VQ_PANES)
  string(APPEND vq_pane_enumerators "  kVQPane${pane},\n")
  string(APPEND vq_pane_rows "    {\"${VQ_PANE_${pane}_BUNDLE}\", \"${VQ_PANE_${pane}_IDENTIFIER}\",\n"
                             "     \"${VQ_PANE_${pane}_FACTORY}\"},\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/pane-bundles.h.in
               ${PROJECT_BINARY_DIR}/generated/bundles/pane-bundles.h @ONLY)
add_library(vq_pane_table INTERFACE)
target_include_directories(vq_pane_table INTERFACE ${PROJECT_BINARY_DIR}/generated)
