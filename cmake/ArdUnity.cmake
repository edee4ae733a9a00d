# Unity builds: each target's files compiled in batches of ARD_UNITY_BATCH, one compiler run per batch,
# so that the Qt and standard headers are parsed, and their inline functions and templates compiled
# (with the sanitizers' checks and debug information), once per batch instead of once per file. Off
# for developers (a unity build hides a missing include and recompiles a whole batch for one edited
# file); CI builds both trees with it (scripts/test under CI=true). Measured figures: README.
option(ARD_UNITY "Compile each target's files in batches (unity build)" OFF)
set(ARD_UNITY_BATCH 8 CACHE STRING "Files per batch of a unity build")
if(ARD_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ARD_UNITY_BATCH})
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
# files after it in its batch and could give their unqualified calls another overload. Files with
# definitions of their own (ard_localize_path_definitions) are kept apart by CMake itself.
set(ARD_UNITY_APART
    cad/CadGeometry.cpp cad/DwgDrawingData.cpp cad/DwgHelper.cpp cad/DwgTables.cpp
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

# ard_unity_apart(): called once at the end of the top-level list, when every target exists.
function(ard_unity_apart)
  if(NOT ARD_UNITY)
    return()
  endif()
  set(apart)
  foreach(f IN LISTS ARD_UNITY_APART)
    list(APPEND apart ${CMAKE_SOURCE_DIR}/${f})
  endforeach()
  ard_all_targets(targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(sources ${t} SOURCES)
    foreach(s IN LISTS sources)
      if(NOT IS_ABSOLUTE "${s}")
        set(s "${dir}/${s}")
      endif()
      set(using_namespace)
      if(s MATCHES "\\.cpp$" AND EXISTS "${s}")
        file(STRINGS "${s}" using_namespace REGEX "^using namespace " LIMIT_COUNT 1)
      endif()
      if(s IN_LIST apart OR using_namespace)
        set_property(SOURCE ${s} TARGET_DIRECTORY ${t} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
