#pragma once
// Every surgery scene class, for the screens that lead into them.
#include "surgery/eye/Eye_SurgeryView.h"
#include "surgery/eye/Eye_SurgeryView_ZOOM.h"
#include "surgery/face/Face_SurgeryView.h"
#include "surgery/lips/Lips_SurgeryView.h"
#include "surgery/lips/Lips_SurgeryView_ZOOM.h"
