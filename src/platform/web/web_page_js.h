#pragma once
// The JavaScript half of the browser back end (web_page.js), as C functions.

extern "C" {

void wendrip_canvas_begin(int width, int height, int r, int g, int b, int a);
void wendrip_canvas_fill(int shape, float x, float y, float w, float h, float radius, int r, int g, int b, int a);
void wendrip_canvas_text(const char* utf8, int length, float x, float y, int pixels, int face, int r, int g, int b,
                         int a);
double wendrip_canvas_measure(const char* utf8, int length, int pixels, int face);
double wendrip_canvas_line_height(int pixels, int face);
void wendrip_canvas_push_clip(float x, float y, float w, float h);
void wendrip_canvas_pop_clip();

// Mounts the persistent data folder and reads it back from the browser's
// storage; `wendrip_page_data_ready` runs once it is there.
void wendrip_page_load_data(const char* folder);
// Writes what changed in the data folder to the browser's storage, when anything did.
void wendrip_page_sync_data();
// Measures the canvas (wendrip_page_resize), listens to the page's input, size
// and visibility, and runs a frame on every animation frame.
void wendrip_page_start();
// The page's address of a folder beside it ("assets"), malloc'd; empty when the page is a file.
char* wendrip_page_folder_url(const char* folder);
int wendrip_page_open_link(const char* url);

void wendrip_http_start(int id, int post, const char* url, const char* body, int bodyLength, double timeoutMs);
}
