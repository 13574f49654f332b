#!/usr/bin/env node
// The official socket.io-client side of the telemetry benchmark.
// Usage: node node_client.js URL COUNT ROUNDS
// Prints one JSON line: {"rates":[events per second of each measured round]}.
"use strict";
const path = require("path");
const { createRequire } = require("module");
const serverDir = path.join(__dirname, "..", "..", "tools", "telemetry-server");
const { io } = createRequire(path.join(serverDir, "package.json"))("socket.io-client");

const [url, countText, roundsText] = process.argv.slice(2);
const count = Number(countText);
const rounds = Number(roundsText);
const u = new URL(url);
const socket = io(u.origin, { path: u.pathname, transports: ["websocket"], reconnection: false });

function round() {
  return new Promise((resolve) => {
    socket.emit("log_stats", (before) => {
      const t0 = process.hrtime.bigint();
      for (let i = 0; i < count; i++) socket.emit("log", { a: String(i), event: "bench" });
      socket.emit("log_stats", (after) => {
        const secs = Number(process.hrtime.bigint() - t0) / 1e9;
        if (after.total - before.total !== count) throw new Error("server counted " + (after.total - before.total));
        resolve(count / secs);
      });
    });
  });
}

socket.on("connect", async () => {
  await round(); // warm-up
  const rates = [];
  for (let r = 0; r < rounds; r++) rates.push(await round());
  process.stdout.write(JSON.stringify({ rates }) + "\n");
  socket.close();
  process.exit(0);
});
socket.on("connect_error", (e) => {
  process.stderr.write("connect_error: " + e.message + "\n");
  process.exit(1);
});
