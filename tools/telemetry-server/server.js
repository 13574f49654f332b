#!/usr/bin/env node
// Reference telemetry server for tests and benchmarks.
//
// Usage: node server.js [--port N] [--host 127.0.0.1] [--quiet] [--tls-key k.pem --tls-cert c.pem]
// --port 0 (the default) lets the system pick a free port.
//
// stdout, one JSON object per line:
//   {"type":"listening","port":N}                      once, when ready
//   {"type":"connect","sid":..,"query":{..}}           every Socket.IO connection
//   {"type":"disconnect","sid":..,"reason":..}
//   {"type":"event","sid":..,"event":..,"args":[..]}   every event received (not with --quiet)
// stdin, one JSON object per line (commands):
//   {"cmd":"push","event":"leader_board","data":{..}}   emit to every connected client
//   {"cmd":"config","gameSessionId":"..."}             id answered to "game_session" ("" allowed)
//   {"cmd":"disconnect"}                               server-side disconnect of every client
//   {"cmd":"stats"}                                    prints {"type":"stats",..}
//   {"cmd":"quit"}
"use strict";
const http = require("http");
const https = require("https");
const fs = require("fs");
const readline = require("readline");
const { Server } = require("socket.io");

const args = process.argv.slice(2);
function opt(name, def) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
}
const port = Number(opt("--port", "0"));
const host = opt("--host", "127.0.0.1");
const quiet = args.includes("--quiet");
const tlsKey = opt("--tls-key", null);
const tlsCert = opt("--tls-cert", null);

function out(obj) {
  process.stdout.write(JSON.stringify(obj) + "\n");
}

const httpServer = tlsKey
  ? https.createServer({ key: fs.readFileSync(tlsKey), cert: fs.readFileSync(tlsCert) })
  : http.createServer();
const io = new Server(httpServer, { transports: ["websocket"], serveClient: false });

let sessions = 0;
let gameSessions = 0;
let logCount = 0;
let gameSessionId = null; // null: answer a fresh id per request

function userInfo(n) {
  return { id: "u" + n, rank: n, country: "VN", properties: { level: String(n) } };
}

io.on("connection", (socket) => {
  out({ type: "connect", sid: socket.id, query: socket.handshake.query });
  socket.on("disconnect", (reason) => out({ type: "disconnect", sid: socket.id, reason }));
  socket.onAny((event, ...rest) => {
    if (event === "log") logCount++;
    if (!quiet || event !== "log") out({ type: "event", sid: socket.id, event, args: rest });
  });

  socket.on("init_session", (cs) => {
    sessions++;
    const token = cs && typeof cs.accessToken === "string" && cs.accessToken ? cs.accessToken : "tok" + sessions;
    socket.emit("init_session", { accessToken: token, userInfo: userInfo(sessions) });
  });
  socket.on("game_session", () => {
    gameSessions++;
    socket.emit("game_session", { id: gameSessionId === null ? "s" + gameSessions : gameSessionId });
  });
  // Sent after a burst of events: the answer comes after every earlier event was handled.
  socket.on("log_stats", (ack) => {
    const stats = { total: logCount };
    if (typeof ack === "function") ack(stats);
    else socket.emit("log_stats", stats);
  });
  socket.on("leader_board", (cs) => {
    socket.emit("leader_board", { userInfos: [userInfo(1), userInfo(2)], leaderBoardId: cs ? cs.leaderBoardId : 0 });
  });
  socket.on("my_rank", (cs) => {
    socket.emit("my_rank", { userInfos: [userInfo(3)], leaderBoardId: cs ? cs.leaderBoardId : 0 });
  });
  socket.on("range_board", (cs) => {
    socket.emit("range_board", {
      userInfos: [userInfo(4)], leaderBoardId: cs ? cs.leaderBoardId : 0,
      offset: cs ? cs.offset : 0, count: 1,
    });
  });
  socket.on("user_info", (cs) => {
    socket.emit("user_info", { userInfo: userInfo(5), userId: cs ? cs.userId : null });
  });
  socket.on("fetch_rank", (cs) => {
    socket.emit("update_rank", { id: cs ? cs.userId : null, rank: 7, total: 100, leaderBoardId: cs ? cs.leaderBoardId : 0 });
  });
});

const rl = readline.createInterface({ input: process.stdin });
rl.on("line", (line) => {
  let cmd;
  try {
    cmd = JSON.parse(line);
  } catch (e) {
    out({ type: "error", message: "bad command: " + line });
    return;
  }
  if (cmd.cmd === "push") io.emit(cmd.event, cmd.data);
  else if (cmd.cmd === "config") {
    if ("gameSessionId" in cmd) gameSessionId = cmd.gameSessionId;
  } else if (cmd.cmd === "disconnect") io.disconnectSockets(true);
  else if (cmd.cmd === "stats") out({ type: "stats", logs: logCount, sessions, gameSessions });
  else if (cmd.cmd === "quit") process.exit(0);
  out({ type: "ack", cmd: cmd.cmd });
});
// The test that started us is gone: stop too.
rl.on("close", () => process.exit(0));

httpServer.listen(port, host, () => out({ type: "listening", port: httpServer.address().port }));
