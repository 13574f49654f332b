#pragma once
// Plugs the telemetry client into the services facade: VantorSdk starts it, the deployment
// settings reach it. Call before DeploymentSettings::Apply; calling again changes nothing.
void WireServices();
