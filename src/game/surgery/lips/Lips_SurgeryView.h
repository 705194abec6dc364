#pragma once
// The lips surgery, first scene: the patient seen from the front. Wipe with
// the tissue, inject, mark the lips with the pencil, lay the towel and switch
// the lamp on; the lit lamp fades into the close-up (Lips_SurgeryView_ZOOM).
#include "game/surgery/front_view_procedure.h"

namespace kelmora {

class Lips_SurgeryView : public FrontViewProcedure<Lips_SurgeryView> {
public:
    static const SurgeryTable<Lips_SurgeryView>& table();
    static const FrontViewSteps& frontView();

    void create_Character();
};

}  // namespace kelmora
