/*
 * Fills the shared TypeRegistry with the UI enums, each as a table of names and numbers, and then
 * with the UI classes under the names that content uses for them. Nothing is returned or kept
 * here, so the whole effect is in the registry, and it has to run before content naming these
 * types is read.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"

namespace engine {

void RegisterUiTypes() {
    // The numbers are typed by hand, not taken from the enumerators, so reordering or inserting an
    // enumerator means changing its table here too.
    TypeRegistry::RegisterEnum<ImageType>({{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    TypeRegistry::RegisterEnum<FillMethod>(
        {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});

    // Counted row by row, three to a row: MiddleRight is 1 * 3 + 2 = 5.
    TypeRegistry::RegisterEnum<TextAnchor>({{"UpperLeft", 0},
                                            {"UpperCenter", 1},
                                            {"UpperRight", 2},
                                            {"MiddleLeft", 3},
                                            {"MiddleCenter", 4},
                                            {"MiddleRight", 5},
                                            {"LowerLeft", 6},
                                            {"LowerCenter", 7},
                                            {"LowerRight", 8}});

    TypeRegistry::Register<UIRect>("UIRect");
    TypeRegistry::Register<Graphic>("Graphic");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<Label>("Label");
    TypeRegistry::Register<Selectable>("Selectable");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Slider>("Slider");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<Canvas>("Canvas");
}

} // namespace engine
