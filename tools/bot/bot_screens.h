// The autoplayer's answers to the reward screens, by a fixed policy: it opens chests with its keys,
// takes what is free (a trial, a weapon it can pay for, a video when adverts are off) and declines the
// rest, and moves on. Every answer is one press through the real hit test.
#pragma once

#include <string>
#include <vector>

namespace kbot
{

class BotGame;

/// The press the policy makes now on the reward screen waiting for the player ("click-path …"), or ""
/// when none waits (or its button cannot take a press yet). `screen` names the screen it answers.
std::string RewardScreenPress(BotGame& game, std::string& screen);

/// Presses what RewardScreenPress says, once (`pressed` tells); the screen answered is added to the
/// game's screensPassed (once per opening). False when a press failed, with the reason.
bool AnswerRewardScreen(BotGame& game, bool& pressed, std::string& why);

} // namespace kbot
