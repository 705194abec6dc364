#pragma once
// Which of SDL's audio drivers the desktop plays through. With
// SDL_AUDIODRIVER set, that one, as SDL would. Otherwise SDL's drivers in
// its own order, each tried with the device opened for real, until one
// works: on a machine without sound SDL would stop at ALSA, which starts
// without a device and then fails to open one, printing a dozen lines of
// its library's errors first. What the libraries print while a driver is
// tried is kept quiet (the game says once that it runs silent, with each
// driver's reason from SDL); SDL's dummy and disk drivers are never picked
// unasked.
#include <functional>
#include <string>

namespace kel::sdl {

// Starts SDL's audio on a driver for which openDevice() succeeds (the
// mixer's Mix_OpenAudio). True with *driver its name; false with SDL's audio
// stopped and *why each failure ("pulseaudio: ...; alsa: ...").
bool startAudioDriver(const std::function<bool(std::string& error)>& openDevice, std::string* driver,
                      std::string* why);

}  // namespace kel::sdl
