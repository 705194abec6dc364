// Eye surgery, first scene: what the scene puts on screen (the patient, the
// tools and the lamp).
#include "game/surgery/eye/Eye_SurgeryView.h"

namespace kelmora {

const SurgeryTable<Eye_SurgeryView>& Eye_SurgeryView::table() {
    using E = Eye_SurgeryView;
    static const SurgeryTable<E> t{
        "Eye_SurgeryView",
        &Setting_surgery,
        "Eye_surgery_BG_I-Pad-Size.png",
        // The lamp is dimmed with the icons: it is offered like a tool once the towel lies.
        {&E::tissueBoxIcon, &E::syringeIcon, &E::pencilIcon, &E::towelIcon, &E::lampSprite},
        &E::tissueBoxIcon,
        &E::loopSoundId,
        Screen::EyeCloseUp,
    };
    return t;
}

void Eye_SurgeryView::create_Character(float) {
    addPatientLayerEyesAndTarget(*this, {471, 615});
    addPatientHead();
    // The marking line grows to the right of its left end as the pencil step fades it in.
    pencilLineSprite = addSprite(patientLayer, "pencilLineSprite", "Eye_surgery_Eye-Line.png", {443, 624});
    pencilLineSprite->setAnchorPoint({0, 0.5f});
    pencilLineSprite->setOpacity(0);
    addPatientLips();
    faceTowelSprite = addSprite(patientLayer, "faceTowelSprite", "Eye_surgery_Towel-Use.png", {395, 624});
    faceTowelSprite->setVisible(false);
}

void Eye_SurgeryView::create_tool(float) {
    makeToolPanel();
    const kel::Vec2 waiting{1200, 481};
    // Icons stand on the strip's first page: the scaled 768 plus an unscaled x.

    toolProbe = addSprite(patientLayer, "toolProbe", "CloseNormal.png", waiting, 202);
    toolProbe->setVisible(false);
    tissueBoxIcon = addToolIcon("tissueBoxIcon", "Eye_surgery_Tissue-Box-Penal.png", 768, 133);
    tissueInUse = addSprite(patientLayer, "tissueInUse", "Eye_surgery_Tissue-use.png", waiting);
    syringeIcon = addToolIcon("syringeIcon", "Eye_surgery_Syring_Penal.png", 768, 300);
    // On the scene layer, not the patient: drawn over the patient, under the bottom panel.
    syringeInUse = addSprite(this, "syringeInUse", "Eye_surgery_Syring-1_Use.png", waiting);
    pencilIcon = addToolIcon("pencilIcon", "Eye_surgery_Pencil-Penal.png", 768, 450);
    pencilInUse = addSprite(patientLayer, "pencilInUse", "Eye_surgery_Pencil-use.png", waiting);
    towelIcon = addToolIcon("towelIcon", "Eye_surgery_Towel-Penal.png", 768, 620);
    towelInUse = addSprite(patientLayer, "towelInUse", "Eye_surgery_Towel-Penal.png", waiting);
    lampSprite = addSprite(patientLayer, "lampSprite", "Eye_surgery_Light-Off.png", {678, 838});
}

}  // namespace kelmora
