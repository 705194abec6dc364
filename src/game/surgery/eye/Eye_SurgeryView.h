#pragma once
// The eye surgery, first scene: wipe with the tissue, inject with the
// syringe, mark with the pencil, lay the towel, switch the lamp on. The lamp
// leads into the close-up (Eye_SurgeryView_ZOOM).
//
// The syringe and the pencil are two-part steps: dragged onto the eye they
// rest there (their icons stay at full opacity) until the child presses them.
#include "game/surgery/front_view_procedure.h"

namespace kelmora {

class Eye_SurgeryView : public FrontViewProcedure<Eye_SurgeryView> {
public:
    static const SurgeryTable<Eye_SurgeryView>& table();
    static const FrontViewSteps& frontView();

    void create_Character();
};

}  // namespace kelmora
