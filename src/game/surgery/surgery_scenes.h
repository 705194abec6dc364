#pragma once
// Every surgery scene class, for the screens that lead into them.
#include "game/surgery/eye/Eye_SurgeryView.h"
#include "game/surgery/eye/Eye_SurgeryView_ZOOM.h"
#include "game/surgery/face/Face_SurgeryView.h"
#include "game/surgery/lips/Lips_SurgeryView.h"
#include "game/surgery/lips/Lips_SurgeryView_ZOOM.h"
