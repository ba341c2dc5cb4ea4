/*
 * Attaches every scenario statement family to a script in one call: sound, voice, layers, screen
 * effects, messages, key waits, particles, choices and media, each family registering its own
 * statement words.
 */
#include "scenario/ScenarioStatements.h"

#include "scenario/Choices.h"
#include "scenario/KeyWait.h"
#include "scenario/LayerCommands.h"
#include "scenario/MediaCommands.h"
#include "scenario/MessageWindow.h"
#include "scenario/ParticleEffect.h"
#include "scenario/ScreenEffects.h"
#include "scenario/SoundCommands.h"
#include "scenario/VoiceCommands.h"

namespace halcyra {

void RegisterScenarioStatements(CScript& script) {
  RegisterSoundStatements(script);
  RegisterVoiceStatements(script);
  RegisterLayerStatements(script);
  RegisterScreenEffectStatements(script);
  RegisterMessageStatements(script);
  RegisterKeyWaitStatements(script);
  RegisterParticleStatements(script);
  RegisterChoiceStatements(script);
  RegisterMediaStatements(script);
}

}  // namespace halcyra
