#!/usr/bin/env node
// The official socket.io-client side of the telemetry benchmark.
// Usage: node node_client.js URL COUNT
// Prints "ready" once connected, then runs one round of COUNT "log" events for each line read
// on stdin and prints its events per second on a line of its own; ends at the end of stdin.
"use strict";
const path = require("path");
const readline = require("readline");
const { createRequire } = require("module");
const serverDir = path.join(__dirname, "..", "..", "tools", "telemetry-server");
const { io } = createRequire(path.join(serverDir, "package.json"))("socket.io-client");

const [url, countText] = process.argv.slice(2);
const count = Number(countText);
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

socket.on("connect", () => {
  process.stdout.write("ready\n");
  const lines = readline.createInterface({ input: process.stdin });
  let queue = Promise.resolve();
  lines.on("line", () => {
    queue = queue.then(async () => process.stdout.write((await round()) + "\n"));
  });
  lines.on("close", () => queue.then(() => {
    socket.close();
    process.exit(0);
  }));
});
socket.on("connect_error", (e) => {
  process.stderr.write("connect_error: " + e.message + "\n");
  process.exit(1);
});
