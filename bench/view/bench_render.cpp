// The software renderer's full picture against Mesa's llvmpipe drawing the
// same triangles offscreen (a surfaceless EGL context, an OpenGL ES 2
// framebuffer with 32-bit colour and 24-bit depth), in the same run:
//  - 200 triangles that each cover the whole view, at random depths (the
//    rasterizer's worst case: every pixel is tested 200 times);
//  - a surface of 2 million small triangles (a CAD part: the triangles are
//    about a pixel each).
// Each at 640x480 and 1920x1080, on one core (the renderer limited to one
// thread, llvmpipe with LP_NUM_THREADS=0) and on all cores. Rounds of the two
// alternate, so that the load of the machine falls on both alike; each round
// is the median of several pictures, and the line gives the median and the
// range of the rounds. llvmpipe runs in a child process of this program (its
// thread count is read once, when its screen is made), and its time is
// glFinish after the draw, without reading the pixels back.
// Usage: bench_render [--rounds N] (default 5) [--only covering|small]
//                     [--one-core] [--skip-peer] (the renderer alone, for a profile)
//        bench_render --peer SCENE WIDTH HEIGHT THREADS PICTURES (the child)
#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/TopoShapeConvert.h>
#include <VelmoraAPI/View3d.h>

#include "probe/DrawingProbe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef VELMORA_BENCH_HAVE_EGL
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#endif

extern char** environ;

using namespace Tarvo::API;

namespace {

enum class Scene { Covering, Small };

const char* SceneName(Scene scene)
{
    return scene == Scene::Covering ? "covering" : "small";
}

// The same triangles for both renderers, in model units. Covering: 200
// triangles, their corners at random heights, each far larger than the view
// (the view looks down at the centre, well inside every one). Small: a
// gently waved square surface of 2 x 1000 x 1000 triangles, fitted to the view.
struct Triangles
{
    std::vector<float> positions;   // x, y, z per corner
    std::vector<int> indices;       // three per triangle
};

Triangles MakeTriangles(Scene scene)
{
    Triangles t;
    if (scene == Scene::Covering) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> z(-20.0f, 20.0f);
        for (int k = 0; k < 200; ++k) {
            const float corners[3][2] = {{-4000.0f, -4000.0f}, {4000.0f, -4000.0f}, {0.0f, 4000.0f}};
            for (const auto& c : corners) {
                t.positions.insert(t.positions.end(), {c[0], c[1], z(random)});
                t.indices.push_back(static_cast<int>(t.indices.size()));
            }
        }
        return t;
    }
    const int n = 1000;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = 100.0f * i / n - 50.0f, y = 100.0f * j / n - 50.0f;
            t.positions.insert(t.positions.end(), {x, y, 4.0f * std::sin(x * 0.3f) * std::cos(y * 0.2f)});
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            t.indices.insert(t.indices.end(), {a, b, d, a, d, c});
        }
    return t;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// --- The project's renderer ---------------------------------------------------

class OwnRenderer
{
public:
    OwnRenderer(Scene scene, int width, int height)
    {
        const Triangles t = MakeTriangles(scene);
        TriangleMesh mesh;
        for (std::size_t i = 0; i < t.positions.size(); i += 3)
            mesh.positions.emplace_back(t.positions[i], t.positions[i + 1], t.positions[i + 2]);
        for (std::size_t i = 0; i < t.indices.size(); i += 3)
            mesh.triangles.push_back({t.indices[i], t.indices[i + 1], t.indices[i + 2]});
        m_View = GlobalInstance::application.CreateView(0, 100, 100);
        m_View.OnSize(width, height);
        EntitySceneNode node = TopoShapeConvert().ToEntityNode(TopoShape::MakeMesh(mesh), 0.0f);
        node.SetId(1);
        node.SetColor(Vector3(0.85f, 0.55f, 0.25f));
        m_View.GetSceneManager().AddNode(node);
        m_View.ExecuteCommand("TopView", "");
        m_View.ExecuteCommand("ZoomToFit", "");
        if (scene == Scene::Covering) {
            // 0.85^15: an eighth of the fitted region, inside every triangle.
            InputEvent wheel;
            wheel.SetDelta(15 * 120);
            m_View.OnMouseWheel(wheel);
        }
    }
    ~OwnRenderer() { m_View.OnDestroy(); }

    // Milliseconds of one full picture.
    double Picture(int threads)
    {
        DrawingProbe::SetDrawingThreads(threads);
        int width = 0, height = 0;
        const auto start = std::chrono::steady_clock::now();
        DrawingProbe::DrawAtScale(m_View, 1, width, height, m_Pixels);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        DrawingProbe::SetDrawingThreads(0);
        return ms;
    }
    // Pixels showing the background (none when the triangles cover the view).
    std::size_t BackgroundPixels() const
    {
        return static_cast<std::size_t>(std::count(m_Pixels.begin(), m_Pixels.end(), 0xFF202A36u));
    }

private:
    View3d m_View;
    std::vector<std::uint32_t> m_Pixels;
};

// --- The peer: llvmpipe through EGL ---------------------------------------------

#ifdef VELMORA_BENCH_HAVE_EGL

const char* VertexShader = R"(
attribute vec3 position;
attribute float light;
uniform vec4 fit;   // x, y scale and offset into clip space
varying float shade;
void main() {
    shade = light;
    gl_Position = vec4(position.xy * fit.xy + fit.zw, position.z * 0.01, 1.0);
})";

const char* FragmentShader = R"(
precision mediump float;
varying float shade;
void main() { gl_FragColor = vec4(vec3(0.85, 0.55, 0.25) * shade, 1.0); }
)";

GLuint Compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Draws the scene into an offscreen framebuffer PICTURES times (after two
// unmeasured ones) and prints the median milliseconds; 1 when no llvmpipe
// context can be had.
int RunPeer(Scene scene, int width, int height, int threads, int pictures)
{
    // llvmpipe reads its thread count when its screen is made; 0 draws on
    // the calling thread alone.
    const std::string count = std::to_string(threads);
    if (threads >= 0)
        setenv("LP_NUM_THREADS", count.c_str(), 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                            : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return 1;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &configs);
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, configs > 0 ? config : nullptr, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return 1;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || !std::strstr(renderer, "llvmpipe"))
        return 1;

    GLuint buffers[2];
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24_OES, width, height);
    GLuint framebuffer;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return 1;

    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, VertexShader));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, FragmentShader));
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "light");
    glLinkProgram(program);
    glUseProgram(program);

    const Triangles t = MakeTriangles(scene);
    std::vector<float> light(t.positions.size() / 3);
    for (std::size_t i = 0; i < light.size(); ++i)
        light[i] = 0.5f + 0.5f * std::fabs(std::sin(t.positions[3 * i] * 0.1f));
    // OpenGL ES 2 indexes with 16 bits at most: the corners are drawn
    // unindexed, three per triangle.
    std::vector<float> corners, shades;
    for (int index : t.indices) {
        corners.insert(corners.end(), t.positions.begin() + 3 * index, t.positions.begin() + 3 * index + 3);
        shades.push_back(light[static_cast<std::size_t>(index)]);
    }
    GLuint arrays[2];
    glGenBuffers(2, arrays);
    glBindBuffer(GL_ARRAY_BUFFER, arrays[0]);
    glBufferData(GL_ARRAY_BUFFER, corners.size() * sizeof(float), corners.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, arrays[1]);
    glBufferData(GL_ARRAY_BUFFER, shades.size() * sizeof(float), shades.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(1);

    // The same region as the project's view: the centre eighth of the
    // covering triangles' box, the whole surface (with a small margin).
    const float half = scene == Scene::Covering ? 4000.0f * 0.087f : 52.0f;
    const float aspect = static_cast<float>(height) / width;
    glUniform4f(glGetUniformLocation(program, "fit"), aspect / half, 1.0f / half, 0.0f, 0.0f);
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearColor(0.125f, 0.165f, 0.21f, 1.0f);

    std::vector<double> times;
    for (int k = 0; k < pictures + 2; ++k) {
        const auto start = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(t.indices.size()));
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (k >= 2)
            times.push_back(ms);
    }
    std::printf("%.3f\n", Median(times));
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    return 0;
}

// One round of the peer, in a child process: the median milliseconds, or a
// negative value when it could not draw.
double PeerRound(const char* self, Scene scene, int width, int height, int threads, int pictures)
{
    const std::string args[] = {self, "--peer", SceneName(scene), std::to_string(width), std::to_string(height),
                                std::to_string(threads), std::to_string(pictures)};
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    const int failed = posix_spawn(&child, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    if (failed != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::atof(out.c_str());
}

#endif

struct Range
{
    double median, low, high;
};

Range Summary(const std::vector<double>& rounds)
{
    if (rounds.empty())
        return {0, 0, 0};
    return {Median(rounds), *std::min_element(rounds.begin(), rounds.end()),
            *std::max_element(rounds.begin(), rounds.end())};
}

void Compare(const char* self, Scene scene, int width, int height, bool oneCore, int rounds, bool peer)
{
    const int pictures = scene == Scene::Covering ? 7 : 5;
    OwnRenderer own(scene, width, height);
    own.Picture(oneCore ? 1 : 0);
    if (scene == Scene::Covering && own.BackgroundPixels() != 0)
        std::printf("render bench: the covering triangles leave %zu pixels uncovered\n", own.BackgroundPixels());
    std::vector<double> ownRounds, peerRounds;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> times;
        for (int k = 0; k < pictures; ++k)
            times.push_back(own.Picture(oneCore ? 1 : 0));
        ownRounds.push_back(Median(times));
#ifdef VELMORA_BENCH_HAVE_EGL
        const double peerMs = peer ? PeerRound(self, scene, width, height, oneCore ? 0 : -1, pictures) : -1.0;
        if (peerMs > 0)
            peerRounds.push_back(peerMs);
#else
        (void)self;
        (void)peer;
#endif
    }
    const Range a = Summary(ownRounds);
    const char* what = scene == Scene::Covering ? "200 view-covering triangles" : "2,000,000 small triangles";
    const std::string cores = oneCore ? std::string("one core") : std::to_string(std::thread::hardware_concurrency()) + " cores";
    std::printf("render %s, %dx%d, %s: renderer %.1f ms (%.1f-%.1f)", what, width, height, cores.c_str(), a.median,
                a.low, a.high);
    if (peerRounds.size() == ownRounds.size()) {
        const Range b = Summary(peerRounds);
        std::printf(", llvmpipe %.1f ms (%.1f-%.1f); ratio %.2f\n", b.median, b.low, b.high, a.median / b.median);
    } else if (!peer) {
        std::printf("\n");
    } else {
#ifdef VELMORA_BENCH_HAVE_EGL
        std::printf("; llvmpipe could not draw (no surfaceless EGL context with llvmpipe)\n");
#else
        std::printf("; llvmpipe absent (built without EGL and OpenGL ES)\n");
#endif
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 7 && std::strcmp(argv[1], "--peer") == 0) {
#ifdef VELMORA_BENCH_HAVE_EGL
        const Scene scene = std::strcmp(argv[2], "covering") == 0 ? Scene::Covering : Scene::Small;
        return RunPeer(scene, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
#else
        return 1;
#endif
    }
    int rounds = 5;
    const char* only = nullptr;
    bool peer = true, oneCoreOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--skip-peer") == 0)
            peer = false;
        else if (std::strcmp(argv[i], "--one-core") == 0)
            oneCoreOnly = true;
    }
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    self[length > 0 ? length : 0] = '\0';
    for (Scene scene : {Scene::Covering, Scene::Small}) {
        if (only && std::strcmp(only, SceneName(scene)) != 0)
            continue;
        for (bool oneCore : {true, false}) {
            if (oneCoreOnly && !oneCore)
                continue;
            for (const auto& size : {std::make_pair(640, 480), std::make_pair(1920, 1080)})
                Compare(self, scene, size.first, size.second, oneCore, rounds, peer);
        }
    }
    return 0;
}
