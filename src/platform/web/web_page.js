// The browser half of the web back end: canvas drawing, the page's events and
// frames, persistent storage and fetch. The C++ half calls these functions and
// is called back through the functions it exports (wendrip_page_*, wendrip_http_done).
mergeInto(LibraryManager.library, {
  $WendripPage: {
    canvas: null,
    context: null,
    metrics: {},
    dataFolder: '',
    dataDirty: false,
    syncing: false,
    font: function (pixels, face) {
      var latin = '"DejaVu Sans", "Verdana", sans-serif';
      var cjk = '"Noto Sans CJK JP", "Noto Sans JP", "Hiragino Sans", sans-serif';
      return ((face & 1) ? 'bold ' : '') + pixels + 'px ' + ((face & 2) ? cjk + ', ' + latin : latin + ', ' + cjk);
    },
    // Ascent and line height of a font, measured once.
    metricsOf: function (font) {
      var m = WendripPage.metrics[font];
      if (m) return m;
      var c = WendripPage.ctx();
      c.font = font;
      var t = c.measureText('Mg\u65e5');
      var pixels = parseFloat(font.replace(/^bold /, ''));
      var ascent = t.fontBoundingBoxAscent !== undefined ? t.fontBoundingBoxAscent : pixels * 0.93;
      var descent = t.fontBoundingBoxDescent !== undefined ? t.fontBoundingBoxDescent : pixels * 0.24;
      m = {ascent: Math.round(ascent), lineHeight: Math.round(ascent + descent)};
      WendripPage.metrics[font] = m;
      return m;
    },
    ctx: function () {
      if (!WendripPage.context) {
        WendripPage.canvas = document.getElementById('canvas');
        WendripPage.context = WendripPage.canvas.getContext('2d', {alpha: false});
      }
      return WendripPage.context;
    },
    colour: function (r, g, b, a) {
      return 'rgba(' + r + ',' + g + ',' + b + ',' + (a / 255) + ')';
    },
    text: function (ptr, length) {
      return UTF8ToString(ptr, length);
    },
    // Storing the data folder: one pass at a time; after a failure the next try
    // waits, from a second doubling to a minute, or comes with the next change
    // (a second after the last try at the soonest); a success starts afresh. A
    // visit that could not read the stored folder stores nothing over it.
    storing: true,
    lastTry: 0,
    retryDelay: 0,
    retryAt: 0,
    retryTimer: null,
    changedSinceTry: false,
    firstDelay: 1000,
    longestDelay: 60000,
    // A pass the browser never answers counts as failed after this long.
    answerLimit: 30000,
    answer: null,
    repaired: false,
    // `atOnce`: the page is being hidden or left, so a waiting retry is not waited for.
    sync: function (atOnce) {
      var P = WendripPage;
      if (!P.dataFolder || !P.dataDirty || P.syncing || !P.storing) return;
      var now = performance.now();
      if (P.retryAt && now < P.retryAt && !atOnce && !(P.changedSinceTry && now - P.lastTry >= P.firstDelay)) return;
      P.dataDirty = false;
      P.changedSinceTry = false;
      P.syncing = true;
      P.lastTry = now;
      P.passRepairing(false, function (error) {
        P.syncing = false;
        clearTimeout(P.retryTimer);
        P.retryTimer = null;
        if (error) {
          P.dataDirty = true;
          P.retryDelay = Math.min(P.longestDelay, P.retryDelay ? P.retryDelay * 2 : P.firstDelay);
          P.retryAt = performance.now() + P.retryDelay;
          console.error('wendrip: the data folder could not be stored (' + error + '); next try in ' +
                        P.retryDelay / 1000 + ' s or at the next change');
          P.retryTimer = setTimeout(function () {
            P.retryTimer = null;
            P.sync();
          }, P.retryDelay);
          return;
        }
        P.retryDelay = 0;
        P.retryAt = 0;
        Module['wendripSyncs'] = (Module['wendripSyncs'] || 0) + 1;
        if (P.dataDirty) P.sync();
      });
    },
    // One pass of the file system's sync, answered exactly once: with what it
    // reports or throws, with the error of a write the browser abandoned (which
    // the file system itself never reports), or as failed when no answer comes.
    pass: function (populate, done) {
      var P = WendripPage, answered = false, timer = null;
      var answer = function (error) {
        if (answered) return;
        answered = true;
        clearTimeout(timer);
        if (P.answer === answer) P.answer = null;
        done(error || null);
      };
      P.answer = answer;
      timer = setTimeout(function () {
        answer('the browser\'s storage gave no answer in ' + P.answerLimit / 1000 + ' s');
      }, P.answerLimit);
      try {
        IDBFS.getDB(P.dataFolder, function (error, db) {
          if (error || !db) return answer(error || 'the browser\'s storage did not open');
          if (!db.wendripWatched) {
            db.wendripWatched = true;
            // A transaction's abandonment reaches its database.
            db.addEventListener('abort', function (e) {
              if (P.answer) P.answer((e.target && e.target.error) || 'a write to the browser\'s storage was abandoned');
            });
          }
          try {
            FS.syncfs(populate, answer);
          } catch (e) {
            answer(e);
          }
        });
      } catch (e) {
        answer(e);
      }
    },
    // A pass that fails looks for stored entries it cannot read; when it finds
    // some, it drops them and tries once more. Until a pass succeeds, later
    // failures do not look again.
    passRepairing: function (populate, done) {
      var P = WendripPage;
      P.pass(populate, function (error) {
        if (!error) P.repaired = false;
        if (!error || P.repaired) return done(error);
        P.repaired = true;
        P.repair(false, function (dropped) {
          if (!dropped) return done(error);
          P.pass(populate, function (again) {
            if (!again) P.repaired = false;
            done(again);
          });
        });
      });
    },
    // Why a stored entry cannot be read back, or '' when it can: by its name and
    // timestamp alone (as the timestamps' index holds them), or by all it holds.
    misnamedOrUndated: function (key, timestamp) {
      var P = WendripPage;
      if (typeof key !== 'string' || key.indexOf(P.dataFolder + '/') !== 0 ||
          key.slice(P.dataFolder.length + 1).split('/').some(function (part) {
            return part === '' || part === '.' || part === '..';
          })) {
        return 'its name is no path inside the data folder';
      }
      if (Object.prototype.toString.call(timestamp) !== '[object Date]' || isNaN(timestamp.getTime())) {
        return 'its timestamp is not a date';
      }
      return '';
    },
    unreadable: function (key, entry) {
      if (!entry || typeof entry !== 'object') return WendripPage.misnamedOrUndated(key, null);
      var why = WendripPage.misnamedOrUndated(key, entry['timestamp']);
      if (why) return why;
      var mode = entry['mode'];
      if (typeof mode !== 'number' || !(FS.isDir(mode) || FS.isFile(mode))) return 'it is neither a file nor a folder';
      if (FS.isFile(mode) && !ArrayBuffer.isView(entry['contents'])) return 'its contents are not bytes';
      return '';
    },
    // Drops the stored entries that cannot be read, each said on the console;
    // `done(count)` with how many went. A quick look reads only the timestamps'
    // index, which is what the file system compares; a full one reads every entry.
    repair: function (quick, done) {
      var P = WendripPage, finished = false, bad = [];
      var finish = function (count) {
        if (finished) return;
        finished = true;
        clearTimeout(timer);
        done(count);
      };
      var timer = setTimeout(function () { finish(0); }, P.answerLimit);
      var drop = function (db) {
        var writing = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = writing.objectStore(IDBFS.DB_STORE_NAME);
        bad.forEach(function (b) { store.delete(b.key); });
        writing.oncomplete = function () {
          var shown = 20;
          bad.slice(0, shown).forEach(function (b) {
            console.warn('wendrip: a stored entry that could not be read was dropped: ' +
                         JSON.stringify(String(b.key).slice(0, 200)) + ' (' + b.why + ')');
          });
          if (bad.length > shown) console.warn('wendrip: and ' + (bad.length - shown) + ' more stored entries like them');
          finish(bad.length);
        };
        writing.onabort = function () {
          console.error('wendrip: the stored entries that could not be read were not dropped: ' + writing.error);
          finish(0);
        };
      };
      try {
        IDBFS.getDB(P.dataFolder, function (error, db) {
          if (error || !db) return finish(0);
          try {
            var reading = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
            var store = reading.objectStore(IDBFS.DB_STORE_NAME);
            var request = quick ? store.index('timestamp').openKeyCursor() : store.openCursor();
            request.onsuccess = function (e) {
              var cursor = e.target.result;
              if (!cursor) return;
              var why = quick ? P.misnamedOrUndated(cursor.primaryKey, cursor.key) : P.unreadable(cursor.primaryKey, cursor.value);
              if (why) bad.push({key: cursor.primaryKey, why: why});
              cursor.continue();
            };
            reading.onabort = function () { finish(0); };
            reading.oncomplete = function () {
              if (!bad.length) return finish(0);
              try {
                drop(db);
              } catch (e) {
                console.error('wendrip: the stored entries that could not be read were not dropped: ' + e);
                finish(0);
              }
            };
          } catch (e) {
            finish(0);
          }
        });
      } catch (e) {
        finish(0);
      }
    },
    // The file system compares stored timestamps as dates and throws, from deep
    // inside the browser's callbacks, on one that is not: the throw becomes the
    // pass's failure, which the repair then mends.
    guardReconcile: function () {
      var reconcile = IDBFS.reconcile;
      IDBFS.reconcile = function (src, dst, callback) {
        try {
          return reconcile.apply(IDBFS, arguments);
        } catch (e) {
          callback(e);
        }
      };
    },
    // For the tests, on a page served from this machine only: ?storage=refuse
    // answers every write to the browser's storage with an error, ?storage=full
    // abandons each write as a full disk does, unreported; the tests end it by
    // clearing Module.wendripStorageTest.mode, and read how many passes were refused.
    storageTest: function () {
      var mode = new URLSearchParams(location.search).get('storage');
      var h = location.hostname;
      if (!mode || !(h === '127.0.0.1' || h === 'localhost' || h === '[::1]')) return;
      if (mode !== 'refuse' && mode !== 'full') {
        console.warn('wendrip: the page\'s storage test "' + mode.slice(0, 40) + '" is neither refuse nor full: left out');
        return;
      }
      var test = Module['wendripStorageTest'] = {mode: mode, refused: 0};
      var failing = function (write) {
        return function (store) {
          if (!test.mode) return write.apply(IDBFS, arguments);
          var callback = arguments[arguments.length - 1];
          var transaction = store.transaction;
          if (test.mode === 'full') write.apply(IDBFS, arguments);
          if (!transaction.wendripRefused) {
            transaction.wendripRefused = true;
            test.refused += 1;
            try {
              transaction.abort();
            } catch (e) {
              // Already over.
            }
          }
          if (test.mode === 'refuse') callback(new DOMException('the page refuses to store, for a test', 'QuotaExceededError'));
        };
      };
      IDBFS.storeRemoteEntry = failing(IDBFS.storeRemoteEntry);
      IDBFS.removeRemoteEntry = failing(IDBFS.removeRemoteEntry);
    },
    // Every write, rename and removal inside the data folder marks it for storing.
    watchData: function () {
      var inside = function (path) {
        return typeof path === 'string' && path.indexOf(WendripPage.dataFolder + '/') === 0;
      };
      var wrap = function (name, pathOf) {
        var original = FS[name];
        FS[name] = function () {
          var result = original.apply(FS, arguments);
          if (inside(pathOf.apply(null, arguments))) {
            WendripPage.dataDirty = true;
            WendripPage.changedSinceTry = true;
          }
          return result;
        };
      };
      wrap('write', function (stream) { return stream && stream.path; });
      wrap('rename', function (from) { return from; });
      wrap('unlink', function (path) { return path; });
      wrap('rmdir', function (path) { return path; });
      wrap('mkdir', function (path) { return path; });
    },
  },

  wendrip_canvas_begin__deps: ['$WendripPage'],
  wendrip_canvas_begin: function (width, height, r, g, b, a) {
    var c = WendripPage.ctx();
    var canvas = WendripPage.canvas;
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.fillStyle = WendripPage.colour(r, g, b, 255);
    c.fillRect(0, 0, width, height);
  },

  wendrip_canvas_fill__deps: ['$WendripPage'],
  wendrip_canvas_fill: function (shape, x, y, w, h, radius, r, g, b, a) {
    var c = WendripPage.ctx();
    c.fillStyle = WendripPage.colour(r, g, b, a);
    // Shapes in the renderer's order: Rect, RoundedRect, Circle, then the triangles up, down, left, right.
    if (shape === 0 || (shape === 1 && radius <= 0)) {
      c.fillRect(x, y, w, h);
      return;
    }
    c.beginPath();
    if (shape === 1) {
      c.moveTo(x + radius, y);
      c.arcTo(x + w, y, x + w, y + h, radius);
      c.arcTo(x + w, y + h, x, y + h, radius);
      c.arcTo(x, y + h, x, y, radius);
      c.arcTo(x, y, x + w, y, radius);
    } else if (shape === 2) {
      c.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, 0, 0, 2 * Math.PI);
    } else if (shape === 3) {
      c.moveTo(x + w / 2, y); c.lineTo(x + w, y + h); c.lineTo(x, y + h);
    } else if (shape === 4) {
      c.moveTo(x, y); c.lineTo(x + w, y); c.lineTo(x + w / 2, y + h);
    } else if (shape === 5) {
      c.moveTo(x, y + h / 2); c.lineTo(x + w, y); c.lineTo(x + w, y + h);
    } else {
      c.moveTo(x, y); c.lineTo(x + w, y + h / 2); c.lineTo(x, y + h);
    }
    c.closePath();
    c.fill();
  },

  wendrip_canvas_text__deps: ['$WendripPage'],
  wendrip_canvas_text: function (ptr, length, x, y, pixels, face, r, g, b, a) {
    var c = WendripPage.ctx();
    var font = WendripPage.font(pixels, face);
    var m = WendripPage.metricsOf(font);
    c.font = font;
    c.textBaseline = 'alphabetic';
    c.fillStyle = WendripPage.colour(r, g, b, a);
    c.fillText(WendripPage.text(ptr, length), x, y + m.ascent);
  },

  wendrip_canvas_measure__deps: ['$WendripPage'],
  wendrip_canvas_measure: function (ptr, length, pixels, face) {
    var c = WendripPage.ctx();
    c.font = WendripPage.font(pixels, face);
    return Math.round(c.measureText(WendripPage.text(ptr, length)).width);
  },

  wendrip_canvas_line_height__deps: ['$WendripPage'],
  wendrip_canvas_line_height: function (pixels, face) {
    return WendripPage.metricsOf(WendripPage.font(pixels, face)).lineHeight;
  },

  wendrip_canvas_push_clip__deps: ['$WendripPage'],
  wendrip_canvas_push_clip: function (x, y, w, h) {
    var c = WendripPage.ctx();
    c.save();
    c.beginPath();
    c.rect(x, y, w, h);
    c.clip();
  },

  wendrip_canvas_pop_clip__deps: ['$WendripPage'],
  wendrip_canvas_pop_clip: function () {
    WendripPage.ctx().restore();
  },

  wendrip_page_load_data__deps: ['$WendripPage', '$FS', '$IDBFS'],
  wendrip_page_load_data: function (folder) {
    var path = UTF8ToString(folder);
    WendripPage.dataFolder = path;
    try {
      FS.mkdir(path);
    } catch (e) {
      // Already there.
    }
    var ready = function () {
      WendripPage.watchData();
      _wendrip_page_data_ready();
    };
    try {
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      console.error('wendrip: no persistent storage, the game is kept for this visit only: ' + e);
      WendripPage.storing = false;
      ready();
      return;
    }
    WendripPage.guardReconcile();
    WendripPage.storageTest();
    // Entries whose timestamps are not dates are loaded as files of no time, which
    // every later store then stumbles on: they go before the folder is read.
    WendripPage.repair(true, function () {
      WendripPage.passRepairing(true, function (error) {
        // Storing over a folder that was not read would delete what it holds.
        if (error) {
          console.error('wendrip: the stored data folder could not be read, this visit stores nothing over it: ' + error);
          WendripPage.storing = false;
        }
        ready();
      });
    });
  },

  wendrip_page_sync_data__deps: ['$WendripPage'],
  wendrip_page_sync_data: function () {
    WendripPage.sync();
  },

  wendrip_page_folder_url__deps: ['malloc'],
  wendrip_page_folder_url: function (folder) {
    var url = '';
    if (location.protocol === 'http:' || location.protocol === 'https:') {
      url = new URL(UTF8ToString(folder), document.baseURI).href.replace(/\/+$/, '');
    }
    var size = lengthBytesUTF8(url) + 1;
    var ptr = _malloc(size);
    stringToUTF8(url, ptr, size);
    return ptr;
  },

  wendrip_page_open_link: function (url) {
    // With noopener the browser gives no window back even when it opened one,
    // so the request itself counts as opened.
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
  },

  wendrip_page_start__deps: ['$WendripPage', 'malloc', 'free'],
  wendrip_page_start: function () {
    var canvas = WendripPage.canvas || (WendripPage.ctx(), WendripPage.canvas);
    // The screen follows the canvas's box in CSS pixels and the device pixel
    // ratio; the game bounds them, lays out in drawing pixels and reads the
    // pointer at the same ratio. A rotation, a resized window or the on-screen
    // keyboard only marks the box as changed (`pending`), and the next animation
    // frame, or a pointer before it, measures it once; a new ratio alone (a zoom,
    // a move to a screen of another density) comes with no event, so each frame
    // looks at it too.
    var pending = false, measuredRatio;
    var measure = function () {
      pending = false;
      var r = canvas.getBoundingClientRect();
      measuredRatio = window.devicePixelRatio;
      _wendrip_page_resize(r.width, r.height, measuredRatio === undefined ? 1 : Number(measuredRatio));
    };
    var changed = function () { pending = true; };
    var measureIfChanged = function () {
      if (pending || !Object.is(window.devicePixelRatio, measuredRatio)) measure();
    };
    window.addEventListener('resize', changed);
    window.addEventListener('orientationchange', changed);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', changed);
    if (typeof ResizeObserver !== 'undefined') new ResizeObserver(changed).observe(canvas);
    measure();
    // A pointer's place on the canvas in CSS pixels, after any change of size
    // not yet measured, so it lands on the screen as now laid out.
    var at = function (e) {
      measureIfChanged();
      var r = canvas.getBoundingClientRect();
      return [e.clientX - r.left, e.clientY - r.top];
    };
    // One pointer plays: a second finger while the first is down is ignored.
    var active = null;
    canvas.addEventListener('pointerdown', function (e) {
      if (active !== null) return;
      active = e.pointerId;
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
      var p = at(e);
      _wendrip_page_pointer(0, p[0], p[1]);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', function (e) {
      if (e.pointerId !== active) return;
      var p = at(e);
      _wendrip_page_pointer(2, p[0], p[1]);
      e.preventDefault();
    });
    var up = function (e) {
      if (e.pointerId !== active) return;
      active = null;
      var p = at(e);
      _wendrip_page_pointer(1, p[0], p[1]);
      e.preventDefault();
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    // Touch gestures of the page itself (scrolling, zooming) never start on the game.
    canvas.addEventListener('touchstart', function (e) { e.preventDefault(); }, {passive: false});
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // Keys go to the game as the browser names them (the key's place and the
    // text it types); the game's table says what each one does, and a key it
    // takes is kept from the page (no scrolling, no history step).
    var text = function (s) {
      var size = lengthBytesUTF8(s) + 1;
      var ptr = _malloc(size);
      stringToUTF8(s, ptr, size);
      return ptr;
    };
    window.addEventListener('keydown', function (e) {
      var modifiers = (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
                      (e.repeat ? 16 : 0);
      var code = text(e.code || ''), key = text(e.key || '');
      var taken = _wendrip_page_keydown(code, key, modifiers);
      _free(code);
      _free(key);
      if (taken) e.preventDefault();
    });
    // The browser's back gesture: one history entry of the game's own is kept,
    // and going back from it is the back key.
    try {
      history.pushState({wendrip: true}, '');
      window.addEventListener('popstate', function () {
        history.pushState({wendrip: true}, '');
        _wendrip_page_key(0);
      });
    } catch (e) {
      // No history on this page.
    }
    document.addEventListener('visibilitychange', function () {
      _wendrip_page_pause(document.visibilityState === 'hidden' ? 1 : 0);
      WendripPage.sync(true);
    });
    window.addEventListener('pagehide', function () {
      _wendrip_page_quit();
      WendripPage.sync(true);
    });
    // A page brought back from the browser's back-forward cache holds a game that has
    // quit: it starts again, from what was stored.
    window.addEventListener('pageshow', function (e) {
      if (e.persisted) location.reload();
    });
    // The system's light or dark preference, as the page's media query says it,
    // told now and at each change, for the game's system theme: 2 dark, 1 light, 0 none.
    if (window.matchMedia) {
      var dark = window.matchMedia('(prefers-color-scheme: dark)');
      var light = window.matchMedia('(prefers-color-scheme: light)');
      var scheme = function () { _wendrip_page_colour_scheme(dark.matches ? 2 : light.matches ? 1 : 0); };
      [dark, light].forEach(function (query) {
        if (query.addEventListener) query.addEventListener('change', scheme);
        else if (query.addListener) query.addListener(scheme);
      });
      scheme();
    }
    // What each frame cost the game (its step, and its drawing when it drew), for the benchmarks.
    var stats = {frames: 0, total: 0, drawn: 0, drawnTotal: 0, worst: 0, firstDrawnAt: 0};
    Module['wendripFrameStats'] = stats;
    var last = performance.now();
    var frame = function (now) {
      var dt = Math.min(0.1, Math.max(0, (now - last) / 1000));
      last = now;
      measureIfChanged();
      var begin = performance.now();
      var outcome = _wendrip_page_frame(dt);
      var cost = performance.now() - begin;
      stats.frames += 1;
      stats.total += cost;
      if (outcome === 2) {
        stats.drawn += 1;
        stats.drawnTotal += cost;
        stats.worst = Math.max(stats.worst, cost);
        if (!stats.firstDrawnAt) stats.firstDrawnAt = performance.now();
      }
      if (outcome) {
        WendripPage.sync();
        requestAnimationFrame(frame);
      }
    };
    requestAnimationFrame(frame);
  },

  wendrip_http_start: function (id, post, url, body, bodyLength, timeoutMs) {
    var address = UTF8ToString(url);
    var init = {method: post ? 'POST' : 'GET', cache: 'no-store'};
    if (post) {
      init.body = HEAPU8.slice(body, body + bodyLength);
      init.headers = {'Content-Type': 'application/x-www-form-urlencoded'};
    }
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timedOut = false;
    var timer = setTimeout(function () {
      timedOut = true;
      if (controller) controller.abort();
    }, timeoutMs);
    if (controller) init.signal = controller.signal;
    var finish = function (status, error, bytes) {
      clearTimeout(timer);
      var errorSize = lengthBytesUTF8(error) + 1;
      var errorPtr = _malloc(errorSize);
      stringToUTF8(error, errorPtr, errorSize);
      var bodyPtr = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, bodyPtr);
      _wendrip_http_done(id, status, errorPtr, bodyPtr, bytes.length);
      _free(errorPtr);
      _free(bodyPtr);
    };
    fetch(address, init).then(function (response) {
      return response.arrayBuffer().then(function (buffer) {
        finish(response.status, '', new Uint8Array(buffer));
      });
    }).catch(function (error) {
      finish(0, timedOut ? 'timed out after ' + timeoutMs + ' ms' : String(error), new Uint8Array(0));
    });
  },
  wendrip_http_start__deps: ['malloc', 'free'],
});
