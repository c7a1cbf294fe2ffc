// Registration of the framework's component types with the component registry (for templates).
#pragma once

namespace ZevBasic
{

/// Registers TimerManager, CDMgr and ResMonoBase (once per process; thread-safe). Call before any game
/// instance loads a template that names them.
void RegisterFrameworkTypes();

} // namespace ZevBasic
