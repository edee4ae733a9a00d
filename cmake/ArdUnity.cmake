# Unity builds: each target's files compiled in batches of ARD_UNITY_BATCH, one compiler run per batch,
# so that the Qt and standard headers are parsed, and their inline functions and templates compiled
# (with the sanitizers' checks and debug information), once per batch instead of once per file. Off
# for developers (a unity build hides a missing include and recompiles a whole batch for one edited
# file); CI builds both trees with it (scripts/test under CI=true). Batches of 16 files: two batches of
# 8 test files compiled in 78 s of processor time, the 16 as one batch in 59 s (docs/ci.md).
#
# The batches are written here, not by CMake's UNITY_BUILD: CMake names each file of a batch by its
# absolute path, so a clone in another folder (CI clones afresh) gives every batch another text and
# misses the compiler cache. Here a batch names its files relative to itself; the build tree lies at
# the same place inside every clone, so the batch's bytes, and the paths the compiler sees through it,
# are the same in all of them.
include(${CMAKE_CURRENT_LIST_DIR}/ArdWriteIfChanged.cmake)
option(ARD_UNITY "Compile each target's files in batches (unity build)" OFF)
set(ARD_UNITY_BATCH 16 CACHE STRING "Files per batch of a unity build")
if(ARD_UNITY)
  # GCC takes an included .cpp for a header and warns of each class there with a member of a type from
  # the file's anonymous namespace, which is harmless in a file compiled once.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# Files compiled on their own even in a unity build: each defines, at file scope and with internal
# linkage (an anonymous namespace or static), a name that another file of its target defines as well,
# or leaves a macro of a common name defined. In one batch the first would be a redefinition, or worse
# a second overload that silently wins a call meant for the file's own; on their own they stay exactly
# what a developer's build compiles. A new clash shows in CI as a redefinition or an ambiguous call:
# put one of the two files here; two file-local functions of one name with other parameters are found
# by the test `unity_clashes` (scripts/unity-clashes) in the sanitizer tree. A file with a
# `using namespace` at file scope is kept apart without being listed: the directive would reach the
# files after it in its batch and could give their unqualified calls another overload. So is a file
# with compile settings of its own (the definitions ard_localize_path_definitions gives it, options,
# include folders) or SKIP_UNITY_BUILD_INCLUSION, as CMake's unity build keeps them, and a file made
# in the build tree (the resources' sources, the test programs' path files: one holding a path of
# the clone would make its whole batch miss the cache elsewhere).
set(ARD_UNITY_APART
    cad/CadGeometry.cpp cad/DwgDrawingData.cpp cad/DwgHelper.cpp cad/DwgTables.cpp cad/DwgWriter.cpp
    cad/picture/PictureDialogs.cpp catalog/DMBarPopUpMenus.cpp catalog/DMDataCommon.cpp catalog/DMSystem.cpp
    catalogs/common/CatItemFormParts.cpp catalogs/documents/DMDocItem.cpp catalogs/materials/MatItemForms.cpp
    catalogs/pipes/CatPipes.cpp catalogs/pipes/DMCatPipes.cpp catalogs/producers/DMCatProd.cpp
    catalogs/producers/ProdItemForm.cpp catalogs/radiators/RadModule.cpp catalogs/radiators/RadOutput.cpp
    catalogs/underfloor/CatUFRad.cpp catalogs/underfloor/DMCatUFRad.cpp catalogs/underfloor/UFRadCalc.cpp
    catalogs/valves/DztModule.cpp catalogs/valves/DztRows.cpp catalogs/valves/DztSeries.cpp
    components/DBControls.cpp components/PullDowns.cpp drawing/ObjectPool.cpp drawing/PictureEdit.cpp
    drawing/PictureObject.cpp drawing/PointObjects.cpp editor/blocks/BlockObject.cpp
    editor/blocks/DMBlocks.cpp editor/graph/DrawProperties.cpp editor/graph/PictureProp.cpp
    editor/window/DrawWndMouse.cpp editor/window/Rulers.cpp objects/tools/Evaluator.cpp
    objects/tools/Tools.cpp platform/controls/NativeButton.cpp platform/controls/NativeComboBox.cpp
    platform/controls/NativeEdit.cpp platform/controls/NativeTreeView.cpp platform/core/Collation.cpp
    platform/core/FloatText.cpp platform/core/StringTable.cpp platform/graphics/Bmp.cpp
    platform/graphics/EmfFormat.cpp platform/graphics/GdiObjects.cpp platform/graphics/Metafiles.cpp
    platform/graphics/Regions.cpp platform/graphics/Text.cpp platform/printing/Printer.cpp
    platform/system/FileDialogService.cpp platform/system/Sound.cpp platform/windows/Resources.cpp
    platform/windows/TestServices.cpp printing/PlotDialogs.cpp printing/PrintData.cpp server/StartupPages.cpp
    tables/Tab.cpp tables/TabEdit.cpp tests/cad/CadLibraryTest.cpp tests/cad/DwgWriterTest.cpp
    tests/catalog/CatListBoxTest.cpp tests/catalogs/ItemFormsXvfbTest.cpp
    tests/catalogs/MaterialModulesTest.cpp tests/catalogs/MaterialsTest.cpp
    tests/catalogs/ProducerFormsTest.cpp tests/catalogs/pipes/LayoutTest.cpp
    tests/catalogs/underfloor/StepTest.cpp tests/catalogs/valves/FixtureTest.cpp
    tests/catalogs/valves/InterfaceTest.cpp tests/catalogs/valves/LayoutTest.cpp
    tests/components/FieldBehaviourTest.cpp tests/components/GeneratedLookUpsTest.cpp
    tests/components/LookUpResourceTest.cpp tests/components/LookUpsTest.cpp
    tests/components/PropertyTablesTest.cpp tests/drawing/GraphObjectTest.cpp
    tests/drawing/HostileRecordsTest.cpp tests/drawing/PictureObjectTest.cpp
    tests/drawing/PictureRecordTest.cpp tests/drawing/PointObjectsTest.cpp tests/drawing/PolyObjectsTest.cpp
    tests/drawing/ShapeScriptRecordsTest.cpp tests/drawing/UndoRealClassesTest.cpp
    tests/editor/blocks/BlockCatalogTest.cpp tests/editor/blocks/BlockRecordTest.cpp
    tests/editor/graph/XvfbGraphDialogsTest.cpp tests/editor/window/DrawWndUndoTest.cpp
    tests/objects/CalcErrorsTest.cpp tests/objects/WinBasesTest.cpp tests/platform/core/ListTest.cpp
    tests/platform/graphics/BitmapSizeTest.cpp tests/platform/graphics/BlitTest.cpp
    tests/platform/graphics/BmpTest.cpp tests/platform/graphics/GraphicsTest.cpp
    tests/platform/graphics/ImageListTest.cpp tests/platform/graphics/MappingTest.cpp
    tests/platform/graphics/RasterPathsTest.cpp tests/platform/graphics/ShapesTest.cpp
    tests/platform/graphics/TextTest.cpp tests/platform/outputs/PrinterTest.cpp
    tests/platform/system/IniFileTest.cpp tests/platform/windows/CaretTest.cpp
    tests/platform/windows/EdgeTest.cpp tests/platform/windows/MessageLoopTest.cpp
    tests/platform/windows/StackingTest.cpp tests/platform/windows/SystemChangeTest.cpp
    tests/printing/PlotTest.cpp tests/server/FakeServerTest.cpp tests/server/HostPicturesTest.cpp
    tests/toolbars/CustomizingPopupsTest.cpp tests/toolbars/DesignEditingTest.cpp
    tests/toolbars/LayoutTest.cpp tests/toolbars/PendingValuesTest.cpp toolbars/BarCustomizingPopups.cpp
    toolbars/BarSubMenu.cpp)

# ard_unity_batches(): called once at the end of the top-level list, when every target exists. Each
# target's C++ files that are not kept apart go, in the target's order, into batches of ARD_UNITY_BATCH
# (<target's build folder>/ArdUnity/<target>_<n>.cpp), which replace them among its sources; a batch of
# one file is that file. A target whose property ARD_UNITY_BUILD is set OFF keeps its files as they are.
function(ard_unity_batches)
  if(NOT ARD_UNITY)
    return()
  endif()
  set(apart)
  foreach(f IN LISTS ARD_UNITY_APART)
    list(APPEND apart ${CMAKE_SOURCE_DIR}/${f})
  endforeach()
  # A path relative to the batch climbs out of the build tree with "..", which the system follows
  # from where a link leads: through a build folder reached by a link the batch names its files by
  # their absolute paths instead.
  file(REAL_PATH "${CMAKE_BINARY_DIR}" real_binary_dir)
  ard_all_targets(targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_property(unity_set TARGET ${t} PROPERTY ARD_UNITY_BUILD SET)
    get_target_property(unity ${t} ARD_UNITY_BUILD)
    if(unity_set AND NOT unity)
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(batch_dir ${t} BINARY_DIR)
    set(batch_dir "${batch_dir}/ArdUnity")
    get_target_property(sources ${t} SOURCES)
    set(kept)
    set(members)
    foreach(entry IN LISTS sources)
      set(member FALSE)
      set(s "${entry}")
      if(NOT entry MATCHES "^\\$<")
        if(NOT IS_ABSOLUTE "${s}")
          set(s "${dir}/${s}")
        endif()
        string(FIND "${s}" "${CMAKE_SOURCE_DIR}/" in_source)
        string(FIND "${s}" "${CMAKE_BINARY_DIR}/" in_build)
        if(s MATCHES "\\.(cpp|cc|cxx)$" AND in_source EQUAL 0 AND NOT in_build EQUAL 0 AND EXISTS "${s}"
           AND NOT s IN_LIST apart)
          set(member TRUE)
          foreach(p SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY GENERATED COMPILE_DEFINITIONS
                    COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
            get_property(v SOURCE "${s}" TARGET_DIRECTORY ${t} PROPERTY ${p})
            if(v)
              set(member FALSE)
            endif()
          endforeach()
          if(member)
            file(STRINGS "${s}" using_namespace REGEX "^using namespace " LIMIT_COUNT 1)
            if(using_namespace)
              set(member FALSE)
            endif()
          endif()
        endif()
      endif()
      if(member)
        list(APPEND members "${s}")
      else()
        list(APPEND kept "${entry}")
      endif()
    endforeach()
    set(batches)
    list(LENGTH members count)
    set(first 0)
    while(first LESS count)
      list(SUBLIST members ${first} ${ARD_UNITY_BATCH} batch)
      math(EXPR first "${first} + ${ARD_UNITY_BATCH}")
      list(LENGTH batch n)
      if(n EQUAL 1)
        list(APPEND kept ${batch})
        continue()
      endif()
      list(LENGTH batches i)
      set(batch_file "${batch_dir}/${t}_${i}.cpp")
      set(content "// Unity batch of ${t} (cmake/ArdUnity.cmake)\n")
      foreach(m IN LISTS batch)
        if(real_binary_dir STREQUAL CMAKE_BINARY_DIR)
          file(RELATIVE_PATH m "${batch_dir}" "${m}")
        endif()
        string(APPEND content "#include \"${m}\"\n")
      endforeach()
      # Written only when it changes: a new time would have Ninja compile the batch again.
      ard_write_if_changed("${batch_file}" "${content}")
      list(APPEND batches "${batch_file}")
    endwhile()
    if(batches)
      set_property(TARGET ${t} PROPERTY SOURCES ${kept} ${batches})
    endif()
    # Batches of an earlier configure that this one no longer makes.
    file(GLOB old_batches "${batch_dir}/${t}_*.cpp")
    foreach(f IN LISTS old_batches)
      if(f MATCHES "/${t}_[0-9]+\\.cpp$" AND NOT f IN_LIST batches)
        file(REMOVE "${f}")
      endif()
    endforeach()
  endforeach()
endfunction()
